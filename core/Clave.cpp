#include "core/Clave.h"

#include "core/Branding.h"
#include "core/Data.h"
#include "core/Menu.h"
#include "core/Program.h"
#include "core/Rights.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Style.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

TfrmClave* frmClave = nullptr;

namespace {

QLabel* label(const QString& text, QWidget* parent, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

// The parts of the sign-in function's answer: rights string, then "$", a second field, "$" and
// the exchange-rate text.
QString exchangeRateOf(const QString& yeap) {
    const qsizetype first = yeap.indexOf(QLatin1Char('$'));
    if (first < 0) return yeap;
    const qsizetype second = yeap.indexOf(QLatin1Char('$'), first + 1);
    return second < 0 ? yeap.mid(first + 1) : yeap.mid(second + 1);
}

// The code part of a list entry: the text before the first blank, or all of it when it has none
// (the single entry of a console that is not shared is the bare code).
QString codeOf(const QString& entry) { return entry.section(QLatin1Char(' '), 0, 0); }

QString characterOr0(const QString& text, int position) {
    return position <= text.size() ? text.mid(position - 1, 1) : QStringLiteral("0");
}

}  // namespace

TfrmClave::TfrmClave(QWidget* parent) : TForm(parent) {
    using gvb::brand::Picture;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmClave"));
    setCaption(QStringLiteral(".:: Banca ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(560, 400);
    gvb::ui::fillReadable(this, QColor(0xB4, 0xB4, 0xB4));   // "USUARIO:" and "CLAVE:" read on the grey

    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    auto picture = [&](Picture::Kind kind, const QString& title, const char* name) {
        auto* p = named(new Picture(kind, title, this), QString::fromLatin1(name));
        stack->addWidget(p, 0, 0);
        return p;
    };
    imagenFondo = picture(Picture::Backdrop, QString(), "imagenFondo");
    imagenGrupoVarneli = picture(Picture::Backdrop, gvb::brand::kGrupoVarneli, "imagenGrupoVarneli");
    imagenQuiroste = picture(Picture::Backdrop, gvb::brand::kQuiroste, "imagenQuiroste");
    imagenPelmor = picture(Picture::Backdrop, gvb::brand::kPelmor, "imagenPelmor");
    imagenDravix = picture(Picture::Backdrop, gvb::brand::kDravix, "imagenDravix");
    imagenEmblema = named(new Picture(Picture::Emblem, QString(), this), QStringLiteral("imagenEmblema"));
    imagenEmblema->setFixedSize(440, 150);
    stack->addWidget(imagenEmblema, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    for (QWidget* w : {static_cast<QWidget*>(imagenGrupoVarneli), static_cast<QWidget*>(imagenQuiroste),
                       static_cast<QWidget*>(imagenPelmor), static_cast<QWidget*>(imagenDravix)})
        w->hide();

    // Everything else sits on a transparent layer above the pictures.
    auto* front = new QWidget(this);
    stack->addWidget(front, 0, 0);

    cCodigo = named(new QLineEdit(front), QStringLiteral("cCodigo"));
    cCodigo->setReadOnly(true);
    cCodigo->hide();

    actualiza = named(new QToolButton(front), QStringLiteral("actualiza"));
    actualiza->setText(QStringLiteral("Actualizar"));
    actualiza->setAutoRaise(true);
    actualiza->setGeometry(456, 8, 96, 26);

    cLoteriar = named(new QComboBox(front), QStringLiteral("cLoteriar"));
    cLoteriar->setGeometry(110, 196, 340, 26);

    Panel1 = named(new QFrame(front), QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(110, 228, 340, 120);
    label(QStringLiteral("USUARIO: "), Panel1, QRect(12, 14, 90, 24));
    cUsuario = named(new QLineEdit(Panel1), QStringLiteral("cUsuario"));
    cUsuario->setGeometry(104, 12, 222, 26);
    label(QStringLiteral("CLAVE:"), Panel1, QRect(12, 48, 90, 24));
    cClave = named(new QLineEdit(Panel1), QStringLiteral("cClave"));
    cClave->setEchoMode(QLineEdit::Password);
    cClave->setGeometry(104, 46, 222, 26);
    cmdAceptar = named(new QPushButton(QStringLiteral("Aceptar"), Panel1), QStringLiteral("cmdAceptar"));
    cmdAceptar->setGeometry(104, 82, 106, 28);
    cmdCancelar = named(new QPushButton(QStringLiteral("Cancelar"), Panel1), QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(220, 82, 106, 28);
    // Enter is handled by the edits themselves, never by a default button.
    for (QPushButton* b : {cmdAceptar, cmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    Panel2 = named(new QFrame(front), QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setAutoFillBackground(true);
    Panel2->setGeometry(0, 372, 560, 28);
    label(QStringLiteral("I.D.:"), Panel2, QRect(8, 4, 34, 20));
    idInstalacion = named(label(QString(), Panel2, QRect(42, 4, 200, 20)), QStringLiteral("idInstalacion"));
    label(QStringLiteral("Ver:"), Panel2, QRect(250, 4, 30, 20));
    versionPrograma = named(label(QString(), Panel2, QRect(280, 4, 110, 20)), QStringLiteral("versionPrograma"));
    label(QStringLiteral("B.D:"), Panel2, QRect(398, 4, 34, 20));
    baseDatos = named(label(QString(), Panel2, QRect(432, 4, 124, 20)), QStringLiteral("baseDatos"));

    on(cUsuario, &QLineEdit::returnPressed, [this] { cClave->setFocus(); });
    on(cClave, &QLineEdit::returnPressed, [this] { cmdAceptar->click(); });
    on(cmdAceptar, &QPushButton::clicked, [this] { cmdAceptarClick(); });
    on(cmdCancelar, &QPushButton::clicked, [this] { cmdCancelarClick(); });
    on(cLoteriar, &QComboBox::activated, [this] { cLoteriarChange(); });
    on(actualiza, &QToolButton::clicked, [this] { actualizaClick(); });
}

TfrmClave::~TfrmClave() {
    if (frmClave == this) frmClave = nullptr;
}

QString TfrmClave::GetVersion() {
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty()) v = QStringLiteral(GVB_VERSION);
    QStringList parts = v.split(QLatin1Char('.'), Qt::SkipEmptyParts).mid(0, 4);
    QStringList numbers;
    for (const QString& p : parts) numbers << QString::number(p.toInt());
    while (numbers.size() < 4) numbers << QStringLiteral("0");
    return numbers.join(QLatin1Char('.'));
}

void TfrmClave::FormShow() {
    TfrmData& d = *frmData;
    // Qt's own number boxes follow the locale; the console's texts expect a point for decimals.
    if (QLocale().decimalPoint() == u",") {
        ShowMessage(QStringLiteral("Debe cambiar la configuracion Regional a: ") + QLatin1Char('\n') +
                    QStringLiteral("  punto(.) para decimales") + QLatin1Char('\n') +
                    QStringLiteral("  coma (,) para separadores de mil"));
    }

    const QString title = QApplication::applicationName();
    const std::pair<const QString*, gvb::brand::Picture*> editions[] = {{&gvb::brand::kQuiroste, imagenQuiroste},
                                                                        {&gvb::brand::kPelmor, imagenPelmor},
                                                                        {&gvb::brand::kDravix, imagenDravix},
                                                                        {&gvb::brand::kGrupoVarneli, imagenGrupoVarneli}};
    for (const auto& [t, picture] : editions) {
        if (*t != title) continue;
        for (QWidget* w : {static_cast<QWidget*>(imagenGrupoVarneli), static_cast<QWidget*>(imagenQuiroste),
                           static_cast<QWidget*>(imagenFondo), static_cast<QWidget*>(imagenEmblema),
                           static_cast<QWidget*>(imagenPelmor), static_cast<QWidget*>(imagenDravix)})
            w->setVisible(w == picture);
        setCaption(QStringLiteral(".:: ") + gvb::brand::editionName(title) + QStringLiteral(" ::."));
    }

    idInstalacion->setText(d.BDID);
    if (QObject* start = gvb::ui::FormRegistry::instance().existing(QStringLiteral("TfrmIniciar")))
        if (auto* pedir = start->findChild<QTimer*>(QStringLiteral("Pedir"))) pedir->stop();
    versionPrograma->setText(GetVersion());
    d.version = versionPrograma->text();

    {
        const QSignalBlocker quiet(cLoteriar);
        cLoteriar->clear();
    }
    if (d.BDBANCA != u"rrrr") {
        cLoteriar->addItem(d.BDBANCA);
        cCodigo->setText(d.BDBANCA);
    } else {
        // A console shared by several sub-banks: the ones this installation may sign in as.
        gvb::Query* q = d.SQL1;
        q->Close();
        q->SQL.Clear();
        // The installation tokens are not readable by the console's account: the server lists them.
        q->SQL.Add(QStringLiteral("CALL b_receptores_equipo(") + d.Q(d.BDID) + QLatin1Char(')'));
        q->Open();
        QStringList entries;
        for (; !q->Eof(); q->Next())
            entries << (q->FieldByName(QStringLiteral("cod_receptor")).AsString() + QLatin1Char(' ') +
                        q->FieldByName(QStringLiteral("norece")).AsString()).toUpper();
        q->Close();
        {
            const QSignalBlocker quiet(cLoteriar);
            cLoteriar->addItems(entries);
        }
        cCodigo->clear();
        if (!entries.isEmpty()) {
            cLoteriar->setCurrentIndex(0);
            d.BDBANCA = codeOf(entries.first());
            cCodigo->setText(d.BDBANCA);
        }
    }
    baseDatos->setText(d.BDBASEDATO);
    d.Tipo = cCodigo->text() == u"0001" ? QStringLiteral("B") : QStringLiteral("R");
    if (cLoteriar->count() > 0) cLoteriar->setCurrentIndex(0);
    cUsuario->setFocus();   // the user types straight away (Qt would give the focus to "Actualizar")
}

void TfrmClave::cLoteriarChange() {
    if (cLoteriar->currentIndex() < 0) return;
    TfrmData& d = *frmData;
    d.BDBANCA = codeOf(cLoteriar->currentText());
    cCodigo->setText(d.BDBANCA);
    // The kind of console follows the bank that signs in.
    d.Tipo = d.BDBANCA == u"0001" ? QStringLiteral("B") : QStringLiteral("R");
}

void TfrmClave::cmdAceptarClick() {
    QString message;
    if (cClave->text().isEmpty()) message = QStringLiteral("Por favor introduzca Clave de la Banca");
    if (cUsuario->text().isEmpty()) message = QStringLiteral("Por favor introduzca Usuario de la Banca");
    if (cCodigo->text().isEmpty()) message = QStringLiteral("Por favor introduzca Código de la Banca");
    frmData->ASDate();
    frmData->ASTime();
    if (!message.isEmpty()) {
        ShowMessage(message);
        return;
    }
    Verificar();
}

void TfrmClave::cmdCancelarClick() { Close(); }

void TfrmClave::actualizaClick() { gvb::UpdateAndEnd(); }

void TfrmClave::Verificar() {
    TfrmData& d = *frmData;
    const QString user = cUsuario->text();
    const QString password = cClave->text();
    const QString bank = d.BDBANCA;
    cheuser = user;
    d.cheuser2 = user;

    gvb::Query* q = d.SQL1;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("SELECT b_ent_ban(") + d.Q(user) + u',' + d.Q(password) + u',' + d.Q(bank) + u',' +
               d.Q(d.BDID) + QStringLiteral(") as Yeap, b_usu_dia(") + d.Q(user) + u',' + d.Q(bank) +
               QStringLiteral(") as dias, b_usu_dia_cargo(") + d.Q(user) + u',' + d.Q(bank) +
               QStringLiteral(") as dias_cargo"));
    q->SQL.Add(QStringLiteral(",b_usu_cfg(") + d.Q(bank) + u',' + d.Q(user) + u',' + d.Q("1") +
               QStringLiteral(") as xmodipago"));
    QString yeap;
    try {
        q->Open();
        yeap = q->FieldByName(QStringLiteral("Yeap")).AsString();
        d.dias = q->FieldByName(QStringLiteral("dias")).AsDate();
        d.dias_cargo = q->FieldByName(QStringLiteral("dias_cargo")).AsDate();
        d.modipago = q->FieldByName(QStringLiteral("xmodipago")).AsInteger();
    } catch (...) {
        // The statement carries the password: it does not stay in the query, and a server message
        // that quotes it is not shown as it is.
        q->Close();
        q->SQL.Clear();
        std::string text = gvb::ui::currentExceptionText().toStdString();
        const std::string secret = password.toStdString();
        for (std::size_t at; !secret.empty() && (at = text.find(secret)) != std::string::npos;)
            text.replace(at, secret.size(), "***");
        throw std::runtime_error(text);
    }
    q->Close();
    q->SQL.Clear();

    d.Nivel = yeap.left(gvb::rights::kLength);
    d.Superusu = gvb::rights::superUserFlag(d.Nivel);
    const QString rate = exchangeRateOf(yeap);

    const QString sorry = QStringLiteral("Se genero el siguiente error: ") + QLatin1Char('\n');
    const QString call = QStringLiteral("\n\n...Comuniquese con la Banca...");
    if (d.Nivel == u"D") {
        ShowMessage(sorry + QStringLiteral("-EL Usuario se encuentra Desactivado.") + call);
        return;
    }
    if (d.Nivel == u"B") {
        ShowMessage(sorry + QStringLiteral("-La Cuenta se encuentra Desactivada.") + call);
        return;
    }
    // Only a whole rights string signs in; any other answer is a refusal.
    if (d.Nivel == u"X" || d.Nivel.size() < gvb::rights::kLength) {
        ShowMessage(QStringLiteral("Revise los datos Introducidos ") + QLatin1Char('\n') +
                    QStringLiteral("- Presione Enter -"));
        return;
    }

    // Signed in: the server opened a session for this connection. Its secret, read once on the
    // same connection, lets every connection opened from now on write as this user.
    d.takeSessionSecret();

    q->SQL.Add(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(codigo_lot),") + d.Q("") +
               QStringLiteral(") as loter FROM loterias_banca2 WHERE FIND_IN_SET(id,(SELECT usu_lote ") +
               QStringLiteral(" FROM usuarios_banca WHERE codigo_ban=") + d.Q(bank) +
               QStringLiteral(" AND usuario_ban=") + d.Q(user) + QStringLiteral("))"));
    q->Open();
    d.monlote = q->FieldByName(QStringLiteral("loter")).AsString();
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(QStringLiteral("SELECT nombre_ban,codigo_pad,encargado_ban FROM datos_banca where codigo_ban=") +
               d.Q(bank));
    q->Open();
    const bool found = !q->IsEmpty();
    d.NombreBanca = found ? q->FieldByName(QStringLiteral("nombre_ban")).AsString() : QString();
    d.padre = found ? q->FieldByName(QStringLiteral("codigo_pad")).AsString().left(10) : QString();
    const QString options = found ? q->FieldByName(QStringLiteral("encargado_ban")).AsString() : QString();
    q->Close();
    d.sicrea = characterOr0(options, 11);
    d.zzmocoage = characterOr0(options, 12);
    // The kind of console is the kind of the bank that signed in.
    d.Tipo = bank == u"0001" ? QStringLiteral("B") : QStringLiteral("R");

    auto& registry = gvb::ui::FormRegistry::instance();
    if (!registry.has(gvb::ui::classNameOf<TfrmMenu>())) gvb::ui::registerForm(frmMenu);
    auto* menu = static_cast<TfrmMenu*>(registry.create(gvb::ui::classNameOf<TfrmMenu>()));
    menu->xcambio->setText(rate);
    if (d.Tipo == u"R")
        for (const QString& path : gvb::menu::subBankDisabled()) menu->setAllowed(path, false);

    d.lacla = password;
    hide();

    d.formato = d.decimal != 0 ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,##0.00");
    d.ElAnimal();
    menu->versionPrograma->setText(versionPrograma->text());
    // Users with payment rights see the dashboard first. A dashboard that fails is reported and
    // the menu comes all the same: the sign-in form is already hidden.
    if (d.modipago > 0 && registry.has(QStringLiteral("TfrmEntrada"))) {
        gvb::ui::guarded([&] {
            if (auto* dashboard = qobject_cast<TForm*>(registry.create(QStringLiteral("TfrmEntrada"))))
                dashboard->ShowModal();
        });
    }
    if (d.Tipo == u"B") showAccountsOutOfRange(d);
    menu->ShowModal();
}

// The head office learns at every sign-in of the codes whose day rows a close or a late result could
// not carry (their figures would leave the rows' range): the close set them aside and went on.
void TfrmClave::showAccountsOutOfRange(TfrmData& d) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.SQL1,
                                    QStringLiteral("SELECT cod, DATE_FORMAT(desde, '%d/%m/%Y') AS desde "
                                                   "FROM acc_fuera_rango ORDER BY cod LIMIT 21"));
    if (!r) return;
    QStringList codes;
    for (gvb::Query* q = r.query(); !q->Eof(); q->Next())
        codes << (codes.size() == 20 ? QStringLiteral("...")
                                     : q->FieldByName(QStringLiteral("cod")).AsString() + QStringLiteral(" desde el ") +
                                           q->FieldByName(QStringLiteral("desde")).AsString());
    d.SQL1->Close();
    if (codes.isEmpty()) return;
    ShowMessage(QStringLiteral("Cuentas fuera del rango admitido, sin recalcular: ") + codes.join(QStringLiteral(", ")) +
                QStringLiteral(". Corrijalas con un pago o un cargo, o eliminando el movimiento que las saco del rango."));
}
