// The main menu's table: every entry with its place, rights, form, condition, shortcut and the
// fields it sets on its form before showing it.
#include "core/Data.h"
#include "core/Menu.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <map>
#include <stdexcept>

namespace gvb::menu {

// A submenu's path is the key build() files it under, and entries inside it carry the same joined
// text as their parent. The two must therefore be spelled alike, ampersands and trailing spaces
// included. A top-level entry's path is its bare caption.
QString Item::path() const { return parent.isEmpty() ? caption : parent + kSeparator + caption; }

namespace {

using K = Kind;
using C = Condition;

// The entry empties a text field of its form.
std::vector<Field> clears(const char* control) {
    // The text function yields an empty string and the date function stays empty. apply() sends
    // this Kind::Text field to setText(), which writes the empty string into the named control.
    return {Field{QString::fromLatin1(control), Field::Text, [] { return QString(); }, {}}};
}

// The entry sets a text field of its form to a fixed text.
std::vector<Field> sets(const char* control, const char* text) {
    // The text is converted once here and captured by value, so the field no longer depends on the
    // char pointer after this function returns.
    const QString value = QString::fromLatin1(text);
    return {Field{QString::fromLatin1(control), Field::Text, [value] { return value; }, {}}};
}

// Builds the table in display order, and build() relies on that order: an entry whose parent
// submenu was not added earlier makes build() throw. The helpers below share the running parent
// and the vector, and each one appends a single Item.
std::vector<Item> buildItems() {
    std::vector<Item> t;
    QString parent;
    // Sets the parent for every following entry until the next call, joining the captions with
    // kSeparator. An empty list puts the entries on the menu bar itself. For example,
    // {"&Procesos", "Mensajeria"} gives the path of the Mensajeria submenu added just before it.
    auto in = [&](std::initializer_list<const char*> path) {
        QStringList parts;
        for (const char* p : path) parts << QString::fromUtf8(p);
        parent = parts.join(kSeparator);
    };
    auto menu = [&](const char* caption, std::vector<int> positions = {}) {
        Item i;
        i.parent = parent;
        i.caption = QString::fromUtf8(caption);
        i.kind = K::Submenu;
        i.positions = std::move(positions);
        t.push_back(std::move(i));
    };
    // Returns a reference to the item just appended so the caller can set more members. The
    // reference is usable only until the next append, since push_back may move the vector's
    // storage; the chained assignments below use it at once.
    auto form = [&](const char* caption, std::vector<int> positions, const char* target) -> Item& {
        Item i;
        i.parent = parent;
        i.caption = QString::fromUtf8(caption);
        i.kind = K::Form;
        i.positions = std::move(positions);
        i.target = QString::fromLatin1(target);
        t.push_back(std::move(i));
        return t.back();
    };
    // Covers entries whose kind is neither Submenu nor Form. They get no positions and no target.
    auto other = [&](const char* caption, Kind kind) -> Item& {
        Item i;
        i.parent = parent;
        i.caption = QString::fromUtf8(caption);
        i.kind = kind;
        t.push_back(std::move(i));
        return t.back();
    };

    in({});
    menu("&Procesos");
    in({"&Procesos"});
    form("&Monitoreo de Loterías", {1}, "TfrmAmonitor").shortcut = QKeySequence(Qt::Key_F2);
    form("Lista General", {2}, "TfrmRPTListas").toggles = true;
    // This entry is still built and still passed to build()'s callback, but its action is made
    // invisible.
    form("Megalistas", {3}, "Tfrmmegalistas").hidden = true;
    menu("&Premiación");
    in({"&Procesos", "&Premiación"});
    form("&Cargar Numeros Premiados", {4}, "TfrmPremios_new");
    form("Repremiar Receptor-Agencia", {5}, "TfrmRepremiar2");
    form("&Reporte por Fecha", {8}, "TfrmRPTPremios");
    // Numeros Premiados and Buscar Número both use a control named "marca" on their forms. One
    // sets it to "X" and the other empties it.
    form("Numeros Premiados", {9}, "TfrmVPremios").fields = sets("marca", "X");
    form("Status Tickets Ganadores", {10}, "TfrmTKGanador");
    in({"&Procesos"});
    form("&Buscar Número", {11}, "TfrmRPTNumeros2").fields = clears("marca");
    form("Anular Ticket", {12}, "TfrmAnular");
    menu("Mensajeria");
    in({"&Procesos", "Mensajeria"});
    form("Mensajeria Taquillas", {13}, "TfrmMensa");
    form("Mensajeria Receptores", {55}, "TfrmMensajes_re");
    in({"&Procesos"});
    form("Agencias en Linea", {14}, "TfrmAgelin");
    other("S&alir", K::Exit).shortcut = QKeySequence(Qt::CTRL | Qt::Key_X);

    in({});
    menu("&Consultas");
    in({"&Consultas"});
    form("U&suarios", {15}, "TfrmRPTTUsuarios");
    form("&Agencias", {16}, "TfrmRPTTAgencias");
    form("&Lista por Agencias", {17}, "TfrmRPTAgencias");
    form("Reporte de Vtas. (Solo Agencia)", {18}, "TfrmRPTVentas2");
    form("Reporte de Vtas. Global", {19}, "TfrmRPRece2").fields = clears("entrada");
    form("Resumen de Ventas x Tickets", {20, 21}, "TfrmVentasGene");
    form("Auditoria", {22}, "Tfrmauditor");
    form("Reporte de Ventas x Dispositivo", {57}, "TfrmcuaMaqui2");
    form("Reporte de Ventas x Pc", {59}, "TfrmCuapc");
    menu("Analisis de Rentabilidad");
    in({"&Consultas", "Analisis de Rentabilidad"});
    form("Receptores", {62}, "TfrmAnaRecNew");
    form("D' Agencias", {97}, "TfrmAnaAgeNew").fields = clears("xcod_agencia");
    form("Agencias", {69}, "TfrmAnaAge").hidden = true;
    form("Analisis x Tickets y Jugadas", {91}, "TfrmAnaJuga");
    form("Clasificacion de Agencias", {96}, "TfrmClasiAge");
    in({"&Consultas"});
    form("Graficos Premiacion x Loteria", {70}, "TfrmGrafico1");
    form("Disponibilidad x Nro.", {71}, "TfrmDispoNro");
    // The caption ends in a space, and the in() call below repeats it. Without that space, the
    // children's parent would not match this submenu's path and build() would throw.
    menu("CONTROL TOPES DE PREMIACION ", {75});
    in({"&Consultas", "CONTROL TOPES DE PREMIACION "});
    // Each entry in this table with an empty positions list, as here and under Grupos and
    // Cobradores, sits under a submenu that has a position.
    form("Agencias", {}, "TfrmControlTopes");
    other("Receptores", K::Nothing);
    in({"&Consultas"});
    form("CONTROL DE HORARIOS - AGENCIAS", {76}, "TfrmHorario");
    form("VENTAS GLOBAL SISTEMAS CONSOLIDADOS", {92}, "TfrmRPRecG2");

    in({});
    menu("C&onfiguración");
    in({"C&onfiguración"});
    {
        // The catalogue is the whole bank's: act_loteria takes a save only from a head-office super user.
        Item& i = form("&Loterías", {24}, "TfrmLisLot");
        // Set through i before the next form() call, while the reference is still valid.
        i.shortcut = QKeySequence(Qt::Key_F3);
        i.condition = C::SuperUserAtHeadBank;
    }
    form("Topes Dinamicos", {68}, "TfrmTopeDina2");
    form("&Organizar Loterías", {25}, "TfrmOrdenar");
    menu("&Agencias");
    in({"C&onfiguración", "&Agencias"});
    form("Agencias", {26}, "TfrmLisAge");
    form("Autorizar Agencias", {27}, "TfrmAutorizar");
    form("Desautorizar Agencias", {28}, "TfrmDesautorizar");
    form("Desautorizar Movil", {77}, "TfrmDesauto_phone");
    form("&Usuarios Agencias", {29}, "Tfrmuseragex");
    form("Activar/Desactivar Multiple", {63}, "TfrmActiAge");
    form("Datos Personales Vendedores", {78}, "TfrmDatosVende");
    in({"C&onfiguración"});
    menu("Receptores");
    in({"C&onfiguración", "Receptores"});
    form("Receptores", {30}, "TfrmReceptor").condition = C::SuperUserOrCreator;
    form("Autorizar Receptores", {31}, "Tfrmautorece");
    form("Desautorizar Receptores", {32}, "Tfrmdesautorece");
    form("Usuarios Receptores", {33}, "TfrmUsurec");
    form("Activar/Desact. Receptor", {64}, "TfrmActiva_desrece");
    in({"C&onfiguración"});
    menu("Grupos", {34});
    in({"C&onfiguración", "Grupos"});
    form("Grupos", {}, "TfrmLisGrp");
    form("Topes Grupos", {89}, "TfrmTopeGrupo");
    form("Agencias Grupos", {90}, "TfrmAgetopegru");
    in({"C&onfiguración"});
    menu("&Cobradores", {35});
    in({"C&onfiguración", "&Cobradores"});
    form("Cobradores", {}, "TfrmCobrador");
    form("Rutas Cobradores", {}, "TfrmRutas");
    in({"C&onfiguración"});
    {
        Item& i = form("&Tapados y Topes", {36}, "TfrmTapados");
        i.shortcut = QKeySequence(Qt::Key_F4);
        i.newEachTime = true;
    }
    form("Usuarios &Banca", {37}, "TfrmUsuba").condition = C::HeadBank;
    form("Maquinitas", {38}, "TfrmSeria_maq").condition = C::HeadBank;
    form("Zonas", {58}, "Tfrmzonas").condition = C::HeadBank;
    form("Activar / Desacti. Loterias", {60}, "TfrmActivar").condition = C::SuperUserAtHeadBank;
    form("Correos @ Telefonos Destino", {61}, "TfrmCorreos");
    form("CONCEPTOS ADMINISTRATIVOS", {79}, "TfrmCargos_Ad");
    form("Cuentas Bancarias", {80}, "TfrmBancos");
    form("Dispositivos Moviles", {72}, "TfrmDM_usua2").condition = C::HeadBank;
    form("Gastos Conceptos", {93}, "TfrmGastocon");

    in({});
    menu("&Administración");
    in({"&Administración"});
    // This "Agencias" has a different parent from the one under C&onfiguración, so its path and
    // its key in build() differ too. The same holds for Receptores and for the two "Rpte. Gral."
    // entries below.
    menu("Agencias");
    in({"&Administración", "Agencias"});
    form("Prestamos (Age)", {39}, "TfrmPrestamos");
    menu("Cargos Fijos (Age)");
    in({"&Administración", "Agencias", "Cargos Fijos (Age)"});
    form("Agregar Cargo (Age)", {40}, "TfrmAgrCargo");
    form("Eliminar Cargo (Age)", {41}, "TfrmEliCargo");
    form("Cargo Fijo (Age)", {42}, "TfrmRPTCargos");
    in({"&Administración", "Agencias"});
    form("Cargos Varios (Age)", {43}, "TfrmCargosvar0");
    form("&Pagos/Envios (AGE)", {44}, "Tfrmcargapago2");
    form("Tickes Finales (Age)", {45}, "TfrmRPTVencidos");
    form("Cuadre x Motorizado (Age)", {46}, "TfrmRPTPendientes");
    form("Resumen Final (Age)", {47}, "TfrmResumenfinal");
    form("Rpte. Gral. Cargo Var/Pagos y Envios", {65}, "TfrmRGCVPE_A");
    menu("Conciliaciones por Tipo de Movimiento");
    in({"&Administración", "Agencias", "Conciliaciones por Tipo de Movimiento"});
    form("Conci Cargos Varios AGE.", {73}, "TfrmConci_age");
    form("Conci Pagos Envios AGE", {74}, "TfrmConci_age3");
    in({"&Administración"});
    menu("Receptores");
    in({"&Administración", "Receptores"});
    form("Prestamos (Rece)", {48}, "TfrmPrestamos_rece");
    form("Cargos Varios (Rece)", {49}, "TfrmCargosvar0_rece");
    // Both functions run when the field is applied, not when the table is built, so they read
    // frmData as it is at that moment. With Tipo "R", cod_trai gets BDBANCA; any other Tipo gets
    // an empty text. The date field has no text function, and apply() uses only its date function.
    form("&Pagos/Envios (Rece)", {50}, "Tfrmcargapago2_rece").fields = {
        // A sub-bank pays and sends for itself; the head bank picks the sub-bank.
        Field{QStringLiteral("cod_trai"), Field::Text,
              [] { return frmData->Tipo == u"R" ? frmData->BDBANCA : QString(); }, {}},
        Field{QStringLiteral("fecha"), Field::Date, {}, [] { return frmData->SDate(); }},
    };
    form("Tickes Finales (Rece)", {51}, "TfrmRPTVencidos_rece").condition = C::HeadBank;
    form("Resumen Final (Rece)", {52}, "TfrmResumenfinal_rece");
    form("Rpte. Gral. Cargo Var/Pagos y Envios", {66}, "TfrmRGCVPE_R");
    menu("Conciliaciones x Tipo de Movimiento");
    in({"&Administración", "Receptores", "Conciliaciones x Tipo de Movimiento"});
    form("Conci Cargos Varios RECE.", {81}, "TfrmConci_rece");
    form("Conci Pagos Envios RECE", {82}, "TfrmConci_rece3");
    in({"&Administración"});
    menu("Gastos Generales");
    in({"&Administración", "Gastos Generales"});
    form("Registrar Gasto", {53}, "TFrmGastosvar");
    form("Conciliar Gasto", {94}, "TfrmConcilia");
    form("Resumen de Gastos", {95}, "TfrmReporteGas").fields = clears("monedaFija");
    in({"&Administración"});
    form("Resumen Gerencial", {67}, "TfrmRes_Ger");

    in({});
    menu("OTROS SISTEMAS");
    in({"OTROS SISTEMAS"});
    menu("PARAMETROS ");
    in({"OTROS SISTEMAS", "PARAMETROS "});
    form("AgenciaS", {83}, "TfrmPorsisage");
    form("Receptores", {84}, "TfrmPorsisrece");
    in({"OTROS SISTEMAS"});
    form("IMPORTAR JUGADA", {85}, "TfrmPreve");
    form("RESUMEN DE VENTA", {87}, "TfrmRotroSis");
    form("REPORTE DE CIERRES", {88}, "TfrmRcierres");

    in({});
    // With an empty parent, this becomes an action placed straight on the menu bar rather than in
    // a menu.
    other("ACTUALIZAR", K::Update);
    return t;
}

// Lists the widget types that setText() has a branch for. fieldProblem() accepts a Text field only
// on one of these types, so this list and those branches must change together.
bool takesText(const QWidget* w) {
    return qobject_cast<const gvb::ui::Memo*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

// The control that takes the field; throws std::logic_error when the form cannot take it.
QWidget* control(QWidget& form, const QString& name, Field::Kind kind) {
    // An empty problem text means the control exists and suits the kind.
    const QString problem = fieldProblem(form, name, kind);
    if (!problem.isEmpty()) throw std::logic_error(problem.toStdString());
    // Looks the control up again by object name, the same search fieldProblem() just passed.
    return form.findChild<QWidget*>(name);
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// C++ runs this initialization only once, even with concurrent first calls.
const std::vector<Item>& items() {
    static const std::vector<Item> t = buildItems();
    return t;
}

// Each entry is written as a full path through the menu, with the captions' ampersands kept.
const QStringList& subBankDisabled() {
    static const QStringList l{
        QStringLiteral("&Procesos > &Premiación > &Cargar Numeros Premiados"),
        QStringLiteral("C&onfiguración > &Loterías"),
        QStringLiteral("C&onfiguración > &Organizar Loterías"),
    };
    return l;
}

// Only checks and changes nothing. The named control must exist somewhere under the form and suit
// the kind: a Text field needs one of takesText()'s types, and a Date field needs a QDateEdit.
// Returns a Spanish message naming the form and control, or an empty string when the field can be
// applied.
QString fieldProblem(const QWidget& form, const QString& name, Field::Kind kind) {
    const QWidget* w = form.findChild<QWidget*>(name);
    if (!w) return QStringLiteral("El formulario %1 no tiene el campo %2").arg(form.objectName(), name);
    if (kind == Field::Text && !takesText(w))
        return QStringLiteral("El campo %1 de %2 no lleva texto").arg(name, form.objectName());
    if (kind == Field::Date && !qobject_cast<const QDateEdit*>(w))
        return QStringLiteral("El campo %1 de %2 no es una fecha").arg(name, form.objectName());
    return {};
}

void apply(QWidget& form, const Field& field) {
    // A field that lacks the function for its kind writes an empty text or a null QDate.
    if (field.kind == Field::Date) setDate(form, field.control, field.date ? field.date() : QDate());
    else setText(form, field.control, field.text ? field.text() : QString());
}

// Throws std::logic_error through control() when the form lacks the control or the control takes
// no text. Memo is tested before the standard classes, so its own setText is the one used.
void setText(QWidget& form, const QString& name, const QString& text) {
    QWidget* w = control(form, name, Field::Text);
    if (auto* m = qobject_cast<gvb::ui::Memo*>(w)) m->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An editable combo shows the text as typed. Otherwise the item with exactly that text is
        // selected; when none matches, findText returns -1, which leaves no item current.
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(c->findText(text));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

void setDate(QWidget& form, const QString& name, const QDate& date) {
    auto* d = qobject_cast<QDateEdit*>(control(form, name, Field::Date));
    d->setDate(date);
    // The control is also enabled, so a date edit that a form starts out disabled becomes usable
    // once a date is set.
    d->setEnabled(true);
}

// Turns the table into menus and actions in table order, keeping each submenu under its path so
// later entries can find their parent. For each entry it calls made with the entry, its action,
// and its QMenu (or nullptr if the entry is not a submenu). Callers adjust the actions inside
// made.
void build(QMenuBar& bar, const std::function<void(const Item&, QAction*, QMenu*)>& made) {
    std::map<QString, QMenu*> menus;
    for (const Item& i : items()) {
        QMenu* in = nullptr;
        if (!i.parent.isEmpty()) {
            auto it = menus.find(i.parent);
            // An entry must come after its submenu, and buildItems() lists them in that order.
            if (it == menus.end()) throw std::logic_error("menu entry before its submenu");
            in = it->second;
        }
        QAction* a = nullptr;
        QMenu* m = nullptr;
        if (i.kind == Kind::Submenu) {
            m = in ? in->addMenu(i.caption) : bar.addMenu(i.caption);
            // A second submenu with the same path would replace the first in the map, and later
            // entries would go into the newer one.
            menus[i.path()] = m;
            a = m->menuAction();
        } else {
            a = in ? in->addAction(i.caption) : bar.addAction(i.caption);
            // Only caption, kind, shortcut and hidden shape the menus here. Positions, target,
            // fields and condition are not read.
            if (!i.shortcut.isEmpty()) a->setShortcut(i.shortcut);
        }
        // A hidden entry still gets its action and still reaches made.
        if (i.hidden) a->setVisible(false);
        if (made) made(i, a, m);
    }
}

}  // namespace gvb::menu
