// The main menu: which entries a user's rights, bank and super-user flag leave enabled and which
// forms they open (with which fields set first), entries waiting for forms not built yet, the first
// keep-alive poll with the bank's message and a lost connection, the bottom labels, the form
// factory's start, and the entries that leave, update or open a new form each time.
#include "core/Branding.h"
#include "core/Indexo.h"
#include "core/Menuvalida.h"
#include "core/Program.h"
#include "core/Rights.h"
#include "platform/Dialogs.h"
#include "tests/core/SignInFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace gvb::test;

namespace {

// Each path is the top-level caption followed by the nested captions, joined by " > ", with the
// ampersand mnemonics kept, because that is what each item's path() is compared against.
const QString kMonitoreo = "&Procesos > &Monitoreo de Loterías";
const QString kCargar = "&Procesos > &Premiación > &Cargar Numeros Premiados";
const QString kAnular = "&Procesos > Anular Ticket";
const QString kListaGeneral = "&Procesos > Lista General";
const QString kBuscar = "&Procesos > &Buscar Número";
const QString kSalir = "&Procesos > S&alir";
const QString kUsuarios = "&Consultas > U&suarios";
const QString kGlobal = "&Consultas > Reporte de Vtas. Global";
const QString kResumenTickets = "&Consultas > Resumen de Ventas x Tickets";
const QString kAuditoria = "&Consultas > Auditoria";
const QString kDAgencias = "&Consultas > Analisis de Rentabilidad > D' Agencias";
const QString kAnalisisTickets = "&Consultas > Analisis de Rentabilidad > Analisis x Tickets y Jugadas";
// The two spaces before the separator are part of the submenu caption, so the path matches only
// with them kept.
const QString kTopesAgencias = "&Consultas > CONTROL TOPES DE PREMIACION  > Agencias";
const QString kTopesReceptores = "&Consultas > CONTROL TOPES DE PREMIACION  > Receptores";
const QString kLoterias = "C&onfiguración > &Loterías";
const QString kOrdenar = "C&onfiguración > &Organizar Loterías";
const QString kReceptores = "C&onfiguración > Receptores > Receptores";
const QString kGruposMenu = "C&onfiguración > Grupos";
const QString kGrupos = "C&onfiguración > Grupos > Grupos";
const QString kTopesGrupos = "C&onfiguración > Grupos > Topes Grupos";
const QString kAgenciasGrupos = "C&onfiguración > Grupos > Agencias Grupos";
const QString kCobradores = "C&onfiguración > &Cobradores > Cobradores";
const QString kTapados = "C&onfiguración > &Tapados y Topes";
const QString kUsuba = "C&onfiguración > Usuarios &Banca";
const QString kMaquinitas = "C&onfiguración > Maquinitas";
const QString kZonas = "C&onfiguración > Zonas";
const QString kActivar = "C&onfiguración > Activar / Desacti. Loterias";
const QString kMoviles = "C&onfiguración > Dispositivos Moviles";
const QString kPagosRece = "&Administración > Receptores > &Pagos/Envios (Rece)";
const QString kFinalesRece = "&Administración > Receptores > Tickes Finales (Rece)";
const QString kResumenGastos = "&Administración > Gastos Generales > Resumen de Gastos";
// A top-level entry with no submenu, so its path has no separator.
const QString kActualizar = "ACTUALIZAR";

// Positions are 1-based, so position p is character p - 1. For example, {89, 90, 91} zeroes
// indices 88 to 90. The string must be at least as long as the largest position given.
std::string without(std::string rights, std::initializer_list<int> positions) {
    for (int p : positions) rights[p - 1] = '0';
    return rights;
}

// Searches the menu table for the item whose joined path matches exactly and returns the name of
// the form it opens. An unknown path gives an empty string.
QString targetOf(const QString& path) {
    for (const auto& i : gvb::menu::items())
        if (i.path() == path) return i.target;
    return {};
}

class Menu : public SignInTest {
protected:
    // Registers the forms that menu entries open. An entry whose form is not registered stays
    // greyed, as AnEntryWaitsDisabledUntilItsFormIsRegistered shows.
    void SetUp() override {
        SignInTest::SetUp();
        registerTargets();
    }

    // Shows a main menu for the data module as it stands (no sign-in) and runs `inside` in it.
    void showMenu(FormDriver& drive, const std::function<void(TfrmMenu&)>& inside) {
        // create gives a fresh menu on every call. The callback is bound to the menu's showing, so
        // `inside` runs while the modal menu is on screen.
        auto* m = static_cast<TfrmMenu*>(gvb::ui::FormRegistry::instance().create("TfrmMenu"));
        drive.when("TfrmMenu", [&](TForm&) { inside(*m); });
        m->ShowModal();
    }
    // The data module as a successful sign-in leaves it.
    void signedIn(const QString& user, const std::string& nivel, const QString& tipo = "B") {
        // Fills the fields a sign-in would fill, without touching the database, so tests can vary
        // user, rights and tipo freely. Superusu is derived from the rights string rather than set
        // by hand, so the two cannot disagree.
        data->cheuser2 = user;
        data->Nivel = QString::fromStdString(nivel);
        data->Superusu = gvb::rights::superUserFlag(data->Nivel);
        data->Tipo = tipo;
        data->sicrea = "0";
        data->NombreBanca = "BANCA CENTRAL";
        data->ASDate();
    }

    // Records message boxes instead of showing them. Tests read their texts, count them by kind
    // and queue answers for confirmations.
    gvb::ui::DialogRecorder boxes;
};

// Greyed, or enabled and opening its form: no entry is enabled and opens nothing (an entry whose
// condition the session does not meet, a super user's or the head bank's, is greyed as rights grey).
enum Expect { Off, Opens };

TEST_F(Menu, RightsBankAndSuperUserDecideWhatEachEntryDoes) {
    // The setup field holds SQL to run before the user is added; an empty string means no setup.
    // Each expectation pairs a menu path with Off (greyed) or Opens.
    struct Case {
        const char* name;
        const char* bank;
        const char* token;
        const char* user;
        std::string rights;
        const char* setup;
        std::vector<std::pair<QString, Expect>> expect;
        // clang-format off
    } cases[] = {
        {"all rights, not a super user", "0001", "TOK-0001", "todo", allRights(false), "",
         {{kMonitoreo, Opens}, {kCargar, Opens}, {kTopesGrupos, Opens}, {kAgenciasGrupos, Opens},
          {kAnalisisTickets, Opens}, {kLoterias, Off}, {kActivar, Off}, {kReceptores, Off},
          {kUsuba, Opens}, {kTopesAgencias, Opens}, {kTopesReceptores, Off}}},
        {"super user without 89 to 91", "0001", "TOK-0001", "super", without(allRights(true), {89, 90, 91}), "",
         {{kTopesGrupos, Off}, {kAgenciasGrupos, Off}, {kAnalisisTickets, Off}, {kGrupos, Opens},
          {kLoterias, Opens}, {kActivar, Opens}, {kReceptores, Opens}}},
        {"not a super user, without 89 to 91", "0001", "TOK-0001", "sin", without(allRights(false), {89, 90, 91}), "",
         {{kTopesGrupos, Off}, {kAgenciasGrupos, Off}, {kAnalisisTickets, Off}, {kGrupos, Opens}}},
        {"groups cleared", "0001", "TOK-0001", "grupos", without(allRights(false), {34}), "",
         {{kGruposMenu, Off}, {kGrupos, Off}, {kTopesGrupos, Off}, {kCobradores, Opens}}},
        {"one of two positions cleared", "0001", "TOK-0001", "veinte", without(allRights(false), {20}), "",
         {{kResumenTickets, Off}, {kAuditoria, Opens}}},
        {"few rights", "0001", "TOK-0001", "pocos", rightsWith({1, 15, 89}), "",
         {{kMonitoreo, Opens}, {kUsuarios, Opens}, {kCargar, Off}, {kGrupos, Off}, {kTopesAgencias, Off},
          {kAuditoria, Off}}},
        {"sub-bank, super user", "R1", "TOK-R1", "rsuper", allRights(true), "",
         {{kMonitoreo, Opens}, {kCargar, Off}, {kLoterias, Off}, {kOrdenar, Off}, {kUsuba, Off},
          {kMaquinitas, Off}, {kZonas, Off}, {kMoviles, Off}, {kActivar, Off}, {kFinalesRece, Off},
          {kReceptores, Opens}}},
        {"sub-bank that may create sub-banks", "R1", "TOK-R1", "rcrea", allRights(false),
         "UPDATE datos_banca SET encargado_ban='000000000010' WHERE codigo_ban='R1'",
         {{kReceptores, Opens}, {kUsuba, Off}}},
        {"qomb", "0001", "TOK-0001", "qomb", allRights(true), "",
         {{kMonitoreo, Off}, {kTopesGrupos, Off}, {kAnalisisTickets, Off}, {kSalir, Off}, {kActualizar, Off},
          {"&Procesos", Off}, {"OTROS SISTEMAS", Off}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first character is checked so that an empty setup string runs nothing.
        if (*c.setup) exec(c.setup);
        // Every case shares one database within this test, so each adds a differently named user,
        // all with the same password.
        addUser(c.bank, c.user, "clave-menu", c.rights, 'A', 999, 999, "0");
        asConsole(c.bank, c.token);
        FormDriver drive;
        QStringList enabled;
        signIn(drive, c.user, "clave-menu", [&](TfrmMenu& m) {
            // The enabled list is taken before any entry is chosen, so later openings cannot
            // change it.
            enabled = m.enabledEntries();
            for (const auto& [path, expect] : c.expect) {
                SCOPED_TRACE(path.toStdString());
                EXPECT_EQ(m.isEnabled(path), expect != Off);
                if (expect == Off) {
                    // Choosing a greyed entry must report false and open nothing.
                    EXPECT_FALSE(m.choose(path));
                    continue;
                }
                // An enabled entry must add exactly one opening. The name check runs only when the
                // count matched, so it never compares against an unrelated opening.
                const std::size_t before = drive.openings.size();
                EXPECT_TRUE(m.choose(path));
                EXPECT_EQ(drive.openings.size(), before + 1);
                if (drive.openings.size() == before + 1) {
                    EXPECT_EQ(drive.openings.back().objectName, globalName(targetOf(path)));
                }
            }
        });
        // The sign-in form and then the menu must have opened first; otherwise sign-in failed. Any
        // box texts are printed to show why, and the ASSERT stops the remaining cases.
        ASSERT_EQ(drive.openedNames().mid(0, 2), QStringList({"TfrmClave", "TfrmMenu"}))
            << boxes.texts().join("|").toStdString();
        // With no setting naming another user, "qomb" gets a menu with no entry enabled at all,
        // including the top-level ones listed above.
        if (QString(c.user) == "qomb") {
            EXPECT_TRUE(enabled.isEmpty()) << enabled.join("|").toStdString();
        }
    }
    // No message box may appear in any of the cases.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(Menu, TheUserWithoutMenuIsNamedInTheSettings) {
    // console.ini is removed before and after the test, so the setting cannot leak into other
    // tests. The temporary QSettings writes its value when it is destroyed at the end of the
    // statement.
    QFile::remove("console.ini");
    const auto restore = qScopeGuard([] { QFile::remove("console.ini"); });
    QSettings("console.ini", QSettings::IniFormat).setValue("menu/superusuario", "vigia");
    // With "vigia" named in the settings, vigia gets the empty menu and "qomb" gets an ordinary
    // super user's menu.
    for (const char* user : {"vigia", "qomb"}) {
        SCOPED_TRACE(user);
        signedIn(user, allRights(true));
        FormDriver drive;
        QStringList enabled;
        showMenu(drive, [&](TfrmMenu& m) { enabled = m.enabledEntries(); });
        if (QString(user) == "vigia") {
            EXPECT_TRUE(enabled.isEmpty()) << enabled.join("|").toStdString();
        } else {
            EXPECT_TRUE(enabled.contains(kMonitoreo));
            EXPECT_TRUE(enabled.contains(kTopesGrupos));
        }
    }
}

TEST_F(Menu, AShortRightsStringLeavesTheMissingPositionsDisabled) {
    // Only positions 1 to 50 exist. The comments give the position each entry needs: those past 50
    // count as not granted.
    signedIn("corto", std::string(50, '1'));
    FormDriver drive;
    showMenu(drive, [&](TfrmMenu& m) {
        EXPECT_TRUE(m.isEnabled(kMonitoreo));   // 1
        EXPECT_TRUE(m.isEnabled(kCargar));      // 4
        EXPECT_TRUE(m.isEnabled(kUsuba));       // 37
        EXPECT_FALSE(m.isEnabled("&Procesos > Mensajeria > Mensajeria Receptores"));   // 55
        EXPECT_FALSE(m.isEnabled(kDAgencias));                                         // 97
        EXPECT_FALSE(m.isEnabled(kTopesGrupos));                                       // 89
    });
    // Although every position present is '1', a 50-character string yields a Superusu flag of "0".
    EXPECT_EQ(data->Superusu, "0");
}

// Forms are kept between showings, so the test dirties every line edit and disables fecha first.
// Each entry must then reset its field before showing the form. An empty expected value means
// cleared, and "sucio" means the entry left the field as it was.
TEST_F(Menu, EntriesSetTheirFormsFieldsBeforeShowingThem) {
    struct Case {
        QString path;
        const char* tipo;
        QString field;
        QString value;   // what the field holds when the form opens
    } cases[] = {
        {kBuscar, "B", "marca", ""},           {kGlobal, "B", "entrada", ""},
        {kDAgencias, "B", "xcod_agencia", ""}, {kResumenGastos, "B", "monedaFija", ""},
        {kPagosRece, "B", "cod_trai", ""},     {kPagosRece, "R", "cod_trai", "R1"},
        {kFinalesRece, "B", "marca", "sucio"},   // an entry that sets nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + c.tipo);
        signedIn("jefe", allRights(true), c.tipo);
        // The bank code follows tipo. For kPagosRece under tipo "R", cod_trai must come out as
        // this "R1".
        data->BDBANCA = QString(c.tipo) == "R" ? "R1" : "0001";
        FormDriver drive;
        showMenu(drive, [&](TfrmMenu& m) {
            // Whatever a previous caller left in the form.
            auto* target = static_cast<StandIn*>(gvb::ui::FormRegistry::instance().get(targetOf(c.path)));
            for (auto* e : target->findChildren<QLineEdit*>()) e->setText("sucio");
            target->fecha->setEnabled(false);
            ASSERT_TRUE(m.choose(c.path));
        });
        // Exactly two openings are expected: the menu, then the entry's form. controls holds the
        // form's values as they were when it opened.
        ASSERT_EQ(drive.openings.size(), 2u);
        EXPECT_EQ(drive.openings[1].controls.value(c.field), c.value);
        // Pagos also re-enables the date disabled above and sets it to the session's SDate.
        if (c.path == kPagosRece) {
            auto* target = static_cast<StandIn*>(gvb::ui::FormRegistry::instance().get(targetOf(c.path)));
            EXPECT_TRUE(target->fecha->isEnabled());
            EXPECT_EQ(target->fecha->Date(), data->SDate());
        }
    }
}

TEST_F(Menu, TheLotteryCatalogueOpensOnlyWhereTheServerTakesItsSave) {
    // act_loteria refuses every save but a head-office super user's.
    struct Case {
        const char* tipo;
        bool superUser;
        bool opens;
    } cases[] = {{"B", true, true}, {"R", true, false}, {"B", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + (c.superUser ? " super" : ""));
        signedIn("jefe", allRights(c.superUser), c.tipo);
        data->BDBANCA = QString(c.tipo) == "R" ? "R1" : "0001";
        FormDriver drive;
        showMenu(drive, [&](TfrmMenu& m) { m.choose(kLoterias); });
        EXPECT_EQ(drive.openings.size(), c.opens ? 2u : 1u);   // the menu, then the catalogue
    }
}

TEST_F(Menu, AnEntryWaitsDisabledUntilItsFormIsRegistered) {
    auto& registry = gvb::ui::FormRegistry::instance();
    // Empties the registry and refills it with everything except TfrmAnular, so its entry starts
    // greyed while the rest behave as usual.
    registry.clear();
    registerCoreForms();
    registerTargets({"TfrmAnular"});
    signedIn("jefe", allRights(true));
    FormDriver drive;
    showMenu(drive, [&](TfrmMenu& m) {
        EXPECT_FALSE(m.isEnabled(kAnular));
        EXPECT_TRUE(m.isEnabled(kMonitoreo));
        // Registering the form alone changes nothing. Only the submenu's aboutToShow re-checks
        // registration and enables the entry.
        registry.add("TfrmAnular", [] { return static_cast<QObject*>(new StandIn()); });
        Q_EMIT m.submenu("&Procesos")->aboutToShow();   // the user opens the menu
        EXPECT_TRUE(m.isEnabled(kAnular));
        EXPECT_TRUE(m.choose(kAnular));
    });
    // The opened form's object name is its class name without the leading "T": "TfrmAnular"
    // becomes "frmAnular".
    EXPECT_EQ(drive.openings.back().objectName, "frmAnular");
}

TEST_F(Menu, ShowsBankUserVersionInstallationAndExchangeRate) {
    signedIn("jefe", allRights(true));
    data->BDID = "TOK-0001";
    FormDriver drive;
    auto* m = static_cast<TfrmMenu*>(gvb::ui::FormRegistry::instance().create("TfrmMenu"));
    // These labels are set before showing, so the values checked below are what the menu kept or
    // built from them.
    m->xcambio->setText("36.50");
    m->versionPrograma->setText("1.0.0.0");
    drive.when("TfrmMenu", [&](TForm&) {
        EXPECT_EQ(m->Caption(), ".:: Banca Principal ::.");
        EXPECT_EQ(m->nombreBanca->text(), "BANCA CENTRAL");
        EXPECT_EQ(m->usuarioActual->text(), "jefe");
        EXPECT_EQ(m->versionPrograma->text(), "1.0.0.0");
        EXPECT_EQ(m->idInstalacion->text(), "TOK-0001");
        EXPECT_TRUE(m->tasaCambio->isVisible());
        // The rate label prefixes "CAMBIO : " to the xcambio text, giving "CAMBIO : 36.50".
        EXPECT_EQ(m->tasaCambio->text(), "CAMBIO : 36.50");
        EXPECT_TRUE(m->imagenGrupoVarneli->isVisible());   // the edition of the application's title
        EXPECT_FALSE(m->imagenQuiroste->isVisible());
        EXPECT_TRUE(m->recevivo->isActive());
        EXPECT_TRUE(m->pideclave->isActive());
        // recevivo runs every 120000 ms (two minutes) and pideclave every 1500000 ms (25 minutes).
        EXPECT_EQ(m->recevivo->interval(), 120000);
        EXPECT_EQ(m->pideclave->interval(), 1500000);
    });
    m->ShowModal();
    // Closing the menu stops the keep-alive timer.
    EXPECT_FALSE(m->recevivo->isActive());

    // A second, freshly created menu has an empty xcambio, so its rate label stays hidden.
    auto* again = static_cast<TfrmMenu*>(gvb::ui::FormRegistry::instance().create("TfrmMenu"));
    FormDriver second;
    second.when("TfrmMenu", [&](TForm&) { EXPECT_FALSE(again->tasaCambio->isVisible()); });
    again->ShowModal();
}

TEST_F(Menu, TheBanksMessageIsShownWhenTheMenuOpens) {
    // The fixed day falls inside the message's date range, so the poll at showing picks the
    // message up.
    fixClock("2024-05-10");
    exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES "
         "('0001', '2024-05-01', '2024-05-31', 'Cierre anticipado hoy', 'R')");
    gvb::ui::FormRegistry::instance().add("TfrmMoroso", [] { return static_cast<QObject*>(new StandIn()); });
    signedIn("jefe", allRights(true));
    signInModule("0001", "jefe");   // the poll needs the connection's session
    FormDriver drive;
    showMenu(drive, [](TfrmMenu&) {});
    // The bank's message opens right after the menu, with its text in Memo1.
    ASSERT_EQ(drive.openings.size(), 2u);
    EXPECT_EQ(drive.openings[1].objectName, "frmMoroso");
    EXPECT_EQ(drive.openings[1].controls.value("Memo1"), "Cierre anticipado hoy");

    // Without a message only the menu opens.
    exec("DELETE FROM b_mensajes");
    FormDriver quiet;
    showMenu(quiet, [](TfrmMenu&) {});
    EXPECT_EQ(quiet.openedNames(), QStringList{"TfrmMenu"});
}

TEST_F(Menu, ALostConnectionAtShowStillAppliesRightsAndStartsTheFactory) {
    // Right 4 is cleared so the test can confirm that rights are still applied after the
    // connection fails.
    signedIn("oper", without(allRights(false), {4}));
    int lost = 0;
    QObject::connect(data.get(), &TfrmData::lostConnection, [&] { ++lost; });
    auto params = db().consoleParams();
    // The poll and its retry both fail, yet lostConnection must fire only once.
    params.port = 1;   // nothing listens there: the poll and its one retry fail
    data->setConnectParams(params);
    data->Loteria.close();
    FormDriver drive;
    showMenu(drive, [&](TfrmMenu& m) {
        EXPECT_EQ(lost, 1);
        EXPECT_FALSE(m.isEnabled(kCargar));
        EXPECT_TRUE(m.isEnabled(kMonitoreo));
        // Timer1 is running when the menu shows. It opens the factory once and then stops, so a
        // second firing never opens it again.
        EXPECT_TRUE(m.Timer1->isActive());
        // 100 ms later the factory opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return drive.openedNames().contains("TfrmIndexo"); }, 3000));
        EXPECT_FALSE(m.Timer1->isActive());
    });
    // Exactly one factory opening over the menu's whole life.
    EXPECT_EQ(drive.openedNames().count("TfrmIndexo"), 1);
}

TEST_F(Menu, LeavingUpdatingTapadosAndTheListTick) {
    signedIn("jefe", allRights(true));
    auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
    QString started;
    int ended = -1;
    bool updaterThere = false;
    // The launch and end hooks replace starting the updater and ending the process. The hook's
    // return value says whether the updater was found, and the scope guard removes both hooks
    // afterwards.
    gvb::setLaunchHook([&](const QString& path) {
        started = path;
        return updaterThere;
    });
    gvb::setEndProgramHook([&](int code) { ended = code; });
    const auto restore = qScopeGuard([] {
        gvb::setLaunchHook({});
        gvb::setEndProgramHook({});
    });
    FormDriver drive;
    QObject* firstTapados = nullptr;
    bool closed = false;
    showMenu(drive, [&](TfrmMenu& m) {
        // Each choice of Tapados opens a new form. existing() returns the live instance, which
        // must differ from the first.
        m.choose(kTapados);
        firstTapados = gvb::ui::FormRegistry::instance().existing("TfrmTapados");
        m.choose(kTapados);
        EXPECT_NE(gvb::ui::FormRegistry::instance().existing("TfrmTapados"), firstTapados);

        // The general list (a sales form) is registered: right 2 enables its entry.
        EXPECT_TRUE(m.isEnabled(kListaGeneral));
        // The list entry is checkable, and choosing it ticks it.
        EXPECT_FALSE(m.action(kListaGeneral)->isChecked());
        m.choose(kListaGeneral);
        EXPECT_TRUE(m.action(kListaGeneral)->isChecked());

        // No updater installed: the console says so and stays; with one, it starts and the console ends.
        m.choose(kActualizar);
        // With the launch failing, the updater's path is still attempted, the console stays up and
        // a box explains why.
        EXPECT_EQ(started, gvb::UpdaterPath());
        EXPECT_EQ(ended, -1);
        EXPECT_TRUE(m.isVisible());
        EXPECT_TRUE(boxes.last().startsWith("No se encontro el programa de actualizacion")) << boxes.last().toStdString();
        updaterThere = true;
        // Once the updater starts, the program ends with code 0. The exception stops choose() at
        // that point.
        EXPECT_THROW(m.choose(kActualizar), gvb::ProgramEnded);   // the path that ends goes no further
        EXPECT_EQ(ended, 0);
        ended = -1;

        // "Salir" with another form on screen asks first: "No" stays, "Si" ends the program.
        StandIn other;
        other.setWindowTitle("Otra");
        other.show();
        boxes.clear();
        // confirmAnswers queues the replies given to confirmation boxes, one per confirmation.
        boxes.confirmAnswers = {false};
        m.choose(kSalir);
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 1);
        // The confirmation names the other open window by its title.
        EXPECT_TRUE(boxes.last().contains("Otra")) << boxes.last().toStdString();
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(ended, -1);
        boxes.confirmAnswers = {true};
        EXPECT_THROW(m.choose(kSalir), gvb::ProgramEnded);
        EXPECT_EQ(ended, 0);
        other.hide();

        // With nothing else open it leaves without asking.
        boxes.clear();
        // Ctrl+X, the key of "S&alir", pressed on the active menu: it closes, and its closing ends the program.
        m.activateWindow();
        // The menu must be the active window before the key press, or Ctrl+X would not reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(&m, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 0);
        closed = !m.isVisible();
    });
    EXPECT_TRUE(closed);
    // Closing the menu also sets the sign-in form's result to cancel.
    EXPECT_EQ(clave->ModalResult(), gvb::ui::mrCancel);   // leaving the menu closes the sign-in form
    QStringList opened;
    for (const auto& o : drive.openings) opened << o.objectName;
    // Neither the updater nor the confirmation opens a form, so only the menu, Tapados twice and
    // the list appear.
    EXPECT_EQ(opened, QStringList({"frmMenu", "frmTapados", "frmTapados", "frmRPTListas"}));
}

TEST(MenuTable, EveryPositionIsARightOfTheRightsTable) {
    for (const auto& i : gvb::menu::items())
        for (int p : i.positions)
            EXPECT_TRUE(gvb::rights::find(p) || gvb::rights::isFixed(p)) << i.path().toStdString() << " " << p;
    // Every position from 1 to 97 is either a right with its box or one of the fixed ones.
    for (int p = 1; p <= gvb::rights::kLastRight; ++p) EXPECT_NE(!gvb::rights::find(p), !gvb::rights::isFixed(p)) << p;
}

TEST(Branding, EachEditionHasItsOwnPicture) {
    QSet<QRgb> seen;
    for (const QString& title : {gvb::brand::kQuiroste, gvb::brand::kPelmor, gvb::brand::kDravix,
                                 gvb::brand::kGrupoVarneli, QString()}) {
        // Each title's backdrop, plus one with an empty title, is drawn at 320 by 200 and sampled
        // at pixel (4, 190). Five distinct colours mean no two of them share a picture.
        gvb::brand::Picture p(gvb::brand::Picture::Backdrop, title);
        p.resize(320, 200);
        const QImage img = p.grab().toImage();
        seen.insert(img.pixel(4, 190));
    }
    EXPECT_EQ(seen.size(), 5);
}

TEST(MenuValida, EveryEntryOnlyTogglesItsTick) {
    TfrmMenuvalida f;
    EXPECT_EQ(f.Caption(), "Menu de Acessos");
    QList<QAction*> leaves;
    // Leaves are actions with no submenu, with text and not separators. Their count must equal the
    // number of table items that are not submenus.
    for (QAction* a : f.MainMenu1->findChildren<QAction*>())
        if (!a->menu() && !a->text().isEmpty() && !a->isSeparator()) leaves << a;
    int expected = 0;
    for (const auto& i : gvb::menu::items()) expected += i.kind != gvb::menu::Kind::Submenu;
    ASSERT_EQ(leaves.size(), expected);
    for (QAction* a : leaves) {
        EXPECT_TRUE(a->isCheckable());
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    gvb::ui::DialogRecorder boxes;
    FormDriver drive;
    // Triggering toggles the tick on and then off again, without opening a form or showing a box.
    leaves.front()->trigger();
    EXPECT_TRUE(leaves.front()->isChecked());
    leaves.front()->trigger();
    EXPECT_FALSE(leaves.front()->isChecked());
    EXPECT_TRUE(drive.openings.empty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
