// Sign-in against the live database: the installation's list of sub-banks, the field checks, every
// answer of the sign-in function with its message, the fields the data module receives, the
// hand-over to the dashboard and the main menu, the edition's pictures and the updater button.
#include "core/Branding.h"
#include "core/Program.h"
#include "platform/Dialogs.h"
#include "tests/core/SignInFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace gvb::test;

namespace {

class Clave : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        registerTargets();
        gvb::ui::FormRegistry::instance().add("TfrmEntrada", [] { return static_cast<QObject*>(new StandIn()); }, true);
    }
    // Shows the sign-in form and runs `check` inside it.
    void showing(const std::function<void(TfrmClave&)>& check, FormDriver* drive = nullptr) {
        auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
        std::unique_ptr<FormDriver> own;
        if (!drive) drive = (own = std::make_unique<FormDriver>()).get();
        drive->next([&](TForm&) { check(*clave); });
        clave->ShowModal();
    }
    // Picks the entry of the sub-bank list that starts with the code, as the user would.
    static void choose(TfrmClave& f, const QString& code) {
        const int i = f.cLoteriar->findText(code + " ", Qt::MatchStartsWith);
        ASSERT_GE(i, 0);
        f.cLoteriar->setCurrentIndex(i);
        Q_EMIT f.cLoteriar->activated(i);
    }
    gvb::ui::DialogRecorder boxes;
};

TEST_F(Clave, SuccessfulSignInFillsTheDataModuleAndOpensDashboardThenMenu) {
    fixClock("2024-05-10");
    exec("UPDATE datos_banca SET encargado_ban='000000000012' WHERE codigo_ban='0001'");
    exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('tasa_cambio', '36.50 Bs/USD')");
    exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg) VALUES "
         "('TRIPLE A', 'TRA', 'SI', ''), ('ZAMORANO', 'ZAM', '1A', ''), ('TERMINAL', 'TER', 'NO', '')");
    exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal) VALUES ('1', '5', 'Leon')");
    exec("UPDATE usuarios_banca SET usu_lote='TRA,ZAM' WHERE usuario_ban='jefe'");

    FormDriver drive;
    QString menuRate, menuVersion;
    signIn(drive, "jefe", "clave-jefe", [&](TfrmMenu& m) {
        menuRate = m.xcambio->text();
        menuVersion = m.versionPrograma->text();
        EXPECT_FALSE(frmClave->isVisible());   // hidden while the menu runs
    });

    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    // The dashboard first (payment mode 3), then the menu.
    ASSERT_EQ(drive.openedNames(), QStringList({"TfrmClave", "TForm", "TfrmMenu"}));
    EXPECT_EQ(drive.openings[1].objectName, "frmEntrada");
    EXPECT_EQ(drive.openings[2].className, "TfrmMenu");

    const TfrmData& d = *data;
    EXPECT_EQ(frmClave->cheuser, "jefe");
    EXPECT_EQ(d.cheuser2, "jefe");
    EXPECT_EQ(d.Nivel.toStdString(), allRights(true));
    EXPECT_EQ(d.Superusu, "1");
    EXPECT_EQ(d.Tipo, "B");
    EXPECT_EQ(d.dias, QDate(2024, 5, 10).addDays(-999));
    EXPECT_EQ(d.dias_cargo, QDate(2024, 5, 10).addDays(-999));
    EXPECT_EQ(d.modipago, 3);
    EXPECT_EQ(d.monlote.split(',').size(), 2);
    EXPECT_TRUE(d.monlote.contains("TRIPLE A") && d.monlote.contains("ZAMORANO")) << d.monlote.toStdString();
    EXPECT_EQ(d.NombreBanca, "BANCA CENTRAL");
    EXPECT_EQ(d.padre, "");
    EXPECT_EQ(d.sicrea, "1");
    EXPECT_EQ(d.zzmocoage, "2");
    EXPECT_EQ(d.lacla, "clave-jefe");
    EXPECT_EQ(d.formato, "###,###,##0.00");
    EXPECT_EQ(d.animal[1][5], "Leon");
    EXPECT_EQ(menuRate, "36.50 Bs/USD");
    EXPECT_EQ(menuVersion, frmClave->versionPrograma->text());
    EXPECT_EQ(d.SDate(), QDate::currentDate());
    // The password reached the server only inside the statement, which is not kept.
    EXPECT_FALSE(d.SQL1->SQL.Text().contains("clave-jefe"));
}

TEST_F(Clave, UserWithoutPaymentRightsGoesStraightToTheMenu) {
    data->decimal = 1;
    exec("UPDATE usuarios_banca SET configura='0' WHERE usuario_ban='oper'");
    FormDriver drive;
    signIn(drive, "oper", "clave-oper");
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmClave", "TfrmMenu"})) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(data->modipago, 0);
    EXPECT_EQ(data->Superusu, "0");
    EXPECT_EQ(data->monlote, "");
    EXPECT_EQ(data->sicrea, "0");   // options shorter than eleven characters
    EXPECT_EQ(data->zzmocoage, "0");
    EXPECT_EQ(data->formato, "###,###,##0");
}

TEST_F(Clave, ADashboardThatFailsIsReportedAndTheMenuStillComes) {
    gvb::ui::FormRegistry::instance().add("TfrmEntrada", []() -> QObject* { throw std::runtime_error("sin datos"); },
                                          true);
    FormDriver drive;
    signIn(drive, "jefe", "clave-jefe");
    EXPECT_EQ(drive.openedNames(), QStringList({"TfrmClave", "TfrmMenu"}));
    EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Error), 1);
    EXPECT_EQ(boxes.last(), "sin datos");
}

TEST_F(Clave, TheHeadOfficeIsToldOfTheAccountsAClosePutAside) {
    exec(
        "INSERT INTO acc_fuera_rango (cod, desde, detectado) VALUES ('A2', '2026-12-10', NOW()), "
        "('R1', '2026-12-12', NOW())");
    FormDriver drive;
    signIn(drive, "jefe", "clave-jefe");
    EXPECT_EQ(drive.openedNames().last(), "TfrmMenu");
    EXPECT_EQ(boxes.texts(), QStringList{"Cuentas fuera del rango admitido, sin recalcular: A2 desde el 10/12/2026, R1 "
                                         "desde el 12/12/2026. Corrijalas con un pago o un cargo, o eliminando el "
                                         "movimiento que las saco del rango."});
}

TEST_F(Clave, RefusalsShowTheirMessageAndKeepTheFormOpen) {
    const QString deactivated = "Se genero el siguiente error: \n-EL Usuario se encuentra Desactivado.\n\n"
                                "...Comuniquese con la Banca...";
    const QString closed = "Se genero el siguiente error: \n-La Cuenta se encuentra Desactivada.\n\n"
                           "...Comuniquese con la Banca...";
    const QString wrong = "Revise los datos Introducidos \n- Presione Enter -";
    struct Case {
        const char* bank;
        const char* token;
        const char* user;
        const char* password;
        QString message;
        const char* nivel;
    } cases[] = {
        {"0001", "TOK-0001", "inact", "clave-inact", deactivated, "D"},
        {"R3", "TOK-R3", "oeste", "clave-oeste", closed, "B"},
        {"0001", "TOK-0001", "jefe", "otra", wrong, "X"},
        {"0001", "TOK-0001", "nadie", "clave-jefe", wrong, "X"},
        {"0001", "TOK-0001", "jefe'--", "x' OR '1'='1", wrong, "X"},
        {"R1", "TOK-0001", "rec", "clave-rec", wrong, "X"},   // installation not of that bank
        {"0001", "TOK-PEND", "jefe", "clave-jefe", wrong, "X"},   // installation not authorised
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "@" + c.bank);
        asConsole(c.bank, c.token);
        boxes.clear();
        FormDriver drive;
        bool stillShown = false;
        auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
        drive.next([&](TForm&) {
            clave->cUsuario->setText(c.user);
            clave->cClave->setText(c.password);
            clave->cmdAceptar->click();
            stillShown = clave->isVisible();
        });
        clave->ShowModal();
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_TRUE(stillShown);
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmClave"});
        EXPECT_EQ(data->Nivel, c.nivel);
        EXPECT_EQ(data->Superusu, "0");
        EXPECT_FALSE(data->SQL1->SQL.Text().contains(c.password));
    }
}

TEST_F(Clave, EmptyFieldsGiveOneMessageAndNoSignIn) {
    struct Case {
        const char* user;
        const char* password;
        bool code;
        const char* message;
    } cases[] = {
        {"", "", true, "Por favor introduzca Usuario de la Banca"},   // the later test wins
        {"jefe", "", true, "Por favor introduzca Clave de la Banca"},
        {"", "clave-jefe", true, "Por favor introduzca Usuario de la Banca"},
        {"jefe", "clave-jefe", false, "Por favor introduzca Código de la Banca"},
        {"", "", false, "Por favor introduzca Código de la Banca"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        data->SAno = 1899;
        FormDriver drive;
        showing([&](TfrmClave& f) {
            if (!c.code) f.cCodigo->clear();
            f.cUsuario->setText(c.user);
            f.cClave->setText(c.password);
            f.cmdAceptar->click();
        }, &drive);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmClave"});
        EXPECT_EQ(data->SDate(), QDate::currentDate());   // the server's clock is read in every case
    }
}

TEST_F(Clave, SharedConsoleListsItsSubBanksAndTheChosenOneSignsIn) {
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('0001', 'CAJA CENTRAL', 'TOK-SHARED')");
    // Signs in on the shared console as the sub-bank chosen in the list; `seen` runs at the menu.
    auto signInAs = [&](const QString& code, const QString& user, const QString& password,
                        const std::function<void(TfrmClave&)>& atShow, const std::function<void(TfrmMenu&)>& seen) {
        asConsole("rrrr", "TOK-SHARED");
        FormDriver drive;
        auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
        drive.next([&](TForm&) {
            atShow(*clave);
            choose(*clave, code);
            clave->cUsuario->setText(user);
            clave->cClave->setText(password);
            clave->cmdAceptar->click();
        });
        drive.when("TfrmMenu", [&](TForm& m) { seen(static_cast<TfrmMenu&>(m)); });
        clave->ShowModal();
        EXPECT_EQ(drive.openedNames().last(), "TfrmMenu") << boxes.texts().join("|").toStdString();
    };
    const QString cargar = "&Procesos > &Premiación > &Cargar Numeros Premiados";

    // The list, in the server's order; the first entry is the one chosen at first.
    signInAs(
        "R2", "sur", "clave-sur",
        [&](TfrmClave& f) {
            QStringList entries;
            for (int i = 0; i < f.cLoteriar->count(); ++i) entries << f.cLoteriar->itemText(i);
            EXPECT_EQ(entries, QStringList({"0001 BANCA CENTRAL", "R11 NORTE CENTRO", "R2 SUR"}));
            EXPECT_EQ(f.cCodigo->text(), "0001");
            EXPECT_EQ(data->BDBANCA, "0001");
            EXPECT_EQ(data->Tipo, "B");
        },
        [&](TfrmMenu& m) { EXPECT_FALSE(m.isEnabled(cargar)); });
    // A sub-bank chosen after the head bank was listed first signs in as a sub-bank.
    EXPECT_EQ(data->BDBANCA, "R2");
    EXPECT_EQ(data->Tipo, "R");
    EXPECT_EQ(data->NombreBanca, "SUR");
    EXPECT_EQ(data->padre, "0001");

    signInAs(
        "0001", "jefe", "clave-jefe",
        [&](TfrmClave& f) {
            choose(f, "R11");
            EXPECT_EQ(f.cCodigo->text(), "R11");
            EXPECT_EQ(data->Tipo, "R");
        },
        [&](TfrmMenu& m) { EXPECT_TRUE(m.isEnabled(cargar)); });
    EXPECT_EQ(data->Tipo, "B");
}

TEST_F(Clave, SharedConsoleWithoutSubBanksCannotSignIn) {
    asConsole("rrrr", "TOK-PEND");
    showing([&](TfrmClave& f) {
        EXPECT_EQ(f.cLoteriar->count(), 0);
        EXPECT_EQ(f.cCodigo->text(), "");
        EXPECT_EQ(data->Tipo, "R");
        f.cUsuario->setText("jefe");
        f.cClave->setText("clave-jefe");
        f.cmdAceptar->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Por favor introduzca Código de la Banca"});
}

TEST_F(Clave, EnterMovesFromUserToPasswordAndSignsInOnce) {
    FormDriver drive;
    auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
    drive.next([&](TForm&) {
        EXPECT_EQ(clave->focusWidget(), clave->cUsuario);   // typed into at once
        clave->cUsuario->setText("oper");
        QTest::keyClick(clave->cUsuario, Qt::Key_Return);
        EXPECT_EQ(clave->focusWidget(), clave->cClave);
        clave->cClave->setText("clave-oper");
        QTest::keyClick(clave->cClave, Qt::Key_Return);
    });
    clave->ShowModal();
    EXPECT_EQ(drive.openedNames().count("TfrmMenu"), 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Clave, ShowsInstallationVersionDatabaseAndTheEditionsPicture) {
    struct Case {
        const char* title;
        const char* picture;   // the only one visible; "" for an unknown edition
        const char* caption;
    } cases[] = {
        {"QuirosteB", "imagenQuiroste", ".:: Quiroste Banca ::."},
        {"PelmorB", "imagenPelmor", ".:: Pelmor Banca ::."},
        {"DravixB", "imagenDravix", ".:: Dravix Banca ::."},
        {"GrupoVarneliB", "imagenGrupoVarneli", ".:: Grupo Varneli Banca ::."},
        {"OtraB", "", ".:: Banca ::."},
    };
    const QString before = QApplication::applicationName();
    const auto restore = qScopeGuard([&] { QApplication::setApplicationName(before); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QApplication::setApplicationName(c.title);
        showing([&](TfrmClave& f) {
            QStringList visible;
            for (auto* p :
                 {f.imagenGrupoVarneli, f.imagenQuiroste, f.imagenFondo, f.imagenEmblema, f.imagenPelmor, f.imagenDravix})
                if (p->isVisible()) visible << p->objectName();
            EXPECT_EQ(visible, *c.picture ? QStringList{c.picture} : QStringList({"imagenFondo", "imagenEmblema"}));
            EXPECT_EQ(f.Caption(), c.caption);
            EXPECT_EQ(f.idInstalacion->text(), "TOK-0001");
            EXPECT_EQ(f.versionPrograma->text(), "1.0.0.0");
            EXPECT_EQ(f.baseDatos->text(), QString::fromStdString(db().name()));
            EXPECT_EQ(f.cLoteriar->currentText(), "0001");
            EXPECT_EQ(f.cCodigo->text(), "0001");
        });
    }
    EXPECT_EQ(data->version, "1.0.0.0");
    EXPECT_EQ(data->Tipo, "B");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(Clave, WarnsWhenNumbersUseACommaForDecimals) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    bool shown = false;
    showing([&](TfrmClave&) { shown = true; });
    EXPECT_TRUE(shown);   // the form goes on
    EXPECT_EQ(boxes.texts(), QStringList{"Debe cambiar la configuracion Regional a: \n  punto(.) para decimales\n"
                                         "  coma (,) para separadores de mil"});
}

TEST_F(Clave, UpdaterStartsAndTheProgramEnds) {
    QString started;
    int ended = -1;
    gvb::setLaunchHook([&](const QString& path) {
        started = path;
        return true;
    });
    gvb::setEndProgramHook([&](int code) { ended = code; });
    const auto restore = qScopeGuard([] {
        gvb::setLaunchHook({});
        gvb::setEndProgramHook({});
    });
    auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
    EXPECT_THROW(clave->actualizaClick(), gvb::ProgramEnded);
    EXPECT_EQ(started, gvb::UpdaterPath());
    EXPECT_EQ(ended, 0);
}

TEST_F(Clave, CancelClosesTheForm) {
    int result = -1;
    auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
    FormDriver drive;
    drive.next([&](TForm&) { QTest::mouseClick(clave->cmdCancelar, Qt::LeftButton); }, gvb::ui::mrOk);
    result = clave->ShowModal();
    EXPECT_EQ(result, gvb::ui::mrCancel);
}

}  // namespace
