// The small dialogs: the lost-connection notice (once while open), the query dialog that closes
// itself when rows came back, the retry/abandon box and the key-mixing test form.
#include "core/CoreForms.h"
#include "core/Mensa2.h"
#include "core/Mensaje2.h"
#include "core/No_conexion.h"
#include "core/BuscoAge.h"
#include "core/BuscoRece.h"
#include "core/Diro.h"
#include "core/pruebas.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "tests/core/FormsDb.h"
#include "tests/support/FormDriver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using gvb::test::FormDriver;
using gvb::test::FormsDb;
namespace ui = gvb::ui;

namespace {

class Dialogs : public FormsDb {
protected:
    ui::DialogRecorder rec;
};

TEST_F(Dialogs, LostConnectionNoticeOpensOnceWhileOpen) {
    TfrmNo_conexion notice;   // listens to the data module that exists
    EXPECT_EQ(notice.Caption(), ".:: Aviso ::.");
    FormDriver drive;
    drive.when("TfrmNo_conexion", [&](TForm& f) {
        // Two more failed statements while the notice is up.
        data->showLostConnection();
        data->showLostConnection();
        EXPECT_TRUE(f.isVisible());
        notice.Button1->click();   // "Cerrar"
        EXPECT_FALSE(f.isVisible());
    });
    data->showLostConnection();
    EXPECT_EQ(drive.openings.size(), 1u);
    EXPECT_FALSE(drive.pending());
    // Closed, the next failure shows it again.
    data->showLostConnection();
    EXPECT_EQ(drive.openings.size(), 2u);

    // A data module of its own: the notice follows only the one it is attached to.
    TfrmData other;
    notice.attach(&other);
    data->showLostConnection();
    EXPECT_EQ(drive.openings.size(), 2u);
    other.showLostConnection();
    EXPECT_EQ(drive.openings.size(), 3u);
}

// Shows the query dialog for a statement; unless it closes by itself first, it is closed after
// `patience` milliseconds.
int showMensa2(TfrmMensa2& f, const QString& sql, bool* closedByItself = nullptr, int patience = 3000) {
    f.consulta->setText(sql);
    bool forced = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        forced = true;
        f.Close();
    });
    guard.start(patience);
    const int r = f.ShowModal();
    if (closedByItself) *closedByItself = !forced;
    return r;
}

TEST_F(Dialogs, QueryDialogClosesItselfWhenRowsCameBack) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban) VALUES ('0001','CENTRAL'), ('R1','NORTE')");
    TfrmMensa2 f;
    bool byItself = false;
    EXPECT_EQ(showMensa2(f, "SELECT codigo_ban, nombre_ban FROM datos_banca ORDER BY codigo_ban", &byItself), ui::mrOk);
    EXPECT_TRUE(byItself);
    EXPECT_TRUE(rec.events.empty());
    // The caller reads the rows from Query1.
    ASSERT_EQ(data->Query1->RecordCount(), 2);
    EXPECT_EQ(data->Query1->FieldByName("nombre_ban").AsString(), "CENTRAL");
}

TEST_F(Dialogs, QueryDialogWithoutRowsSaysSoAndWaits) {
    TfrmMensa2 f;
    bool byItself = true;
    int lost = 0;
    QObject::connect(data.get(), &TfrmData::lostConnection, [&] { ++lost; });
    EXPECT_EQ(showMensa2(f, "SELECT codigo_ban FROM datos_banca", &byItself, 400), ui::mrCancel);
    EXPECT_FALSE(byItself);   // stayed open until closed
    EXPECT_EQ(rec.texts(), QStringList{"No existen Datos!!!"});
    EXPECT_EQ(lost, 0);
}

TEST_F(Dialogs, QueryDialogWithFailedStatementSaysWhatFailed) {
    TfrmMensa2 f;
    int lost = 0;
    QObject::connect(data.get(), &TfrmData::lostConnection, [&] { ++lost; });
    bool byItself = false;
    // The server answered with an error: shown as that error, not as a lost connection.
    EXPECT_EQ(showMensa2(f, "SELECT nada FROM tabla_que_no_existe", &byItself), ui::mrAbort);
    EXPECT_TRUE(byItself);
    EXPECT_EQ(lost, 0);
    ASSERT_EQ(rec.events.size(), 1u);   // not "No existen Datos!!!"
    EXPECT_EQ(rec.events[0].kind, ui::DialogEvent::Error);
    EXPECT_NE(rec.events[0].text.indexOf("tabla_que_no_existe"), -1);
    EXPECT_FALSE(data->Query1->Active());

    // A routine's refusal is shown as its own message.
    rec.clear();
    exec("CREATE OR REPLACE PROCEDURE t_niega() SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sin permiso'");
    exec("CALL b_permisos_consola()");   // the console's account is granted objects one by one
    EXPECT_EQ(showMensa2(f, "CALL t_niega()"), ui::mrAbort);
    EXPECT_EQ(rec.texts(), QStringList{"Sin permiso"});
    EXPECT_EQ(lost, 0);

    // A server that cannot be reached is the lost connection.
    rec.clear();
    auto p = db().consoleParams();
    p.port = 1;
    data->setConnectParams(p);
    EXPECT_EQ(showMensa2(f, "SELECT 1"), ui::mrAbort);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(Dialogs, RetryOrAbandon) {
    TfrmMensaje2 f;
    FormDriver drive;
    drive.next([&](TForm&) { f.Abandonar->click(); });
    EXPECT_EQ(f.ShowModal(), ui::mrAbort);
    EXPECT_EQ(f.abandono->text(), "X");
    drive.next([&](TForm&) {
        EXPECT_EQ(f.abandono->text(), "");   // emptied on show
        f.Reintentar->click();
    });
    f.ShowModal();
    EXPECT_EQ(f.abandono->text(), "");
}

TEST(Pruebas, MixesWithTheRepeatingKey) {
    // Exclusive-or with the key, the key starting over after its last character.
    EXPECT_EQ(Tfrmpruebas::Mezclar("AB", "ab"), "  ");
    const QString mixed = Tfrmpruebas::Mezclar("hola", "ab");
    ASSERT_EQ(mixed.size(), 4);
    EXPECT_EQ(mixed[0].unicode(), 'h' ^ 'a');
    EXPECT_EQ(mixed[2].unicode(), 'l' ^ 'a');
    EXPECT_EQ(mixed[3].unicode(), 'a' ^ 'b');
    EXPECT_EQ(Tfrmpruebas::Mezclar(mixed, "ab"), "hola");
}

TEST(Pruebas, KeyComesFromTheSettingsOrTheFormRefuses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ui::DialogRecorder rec;
    Tfrmpruebas f;
    FormDriver drive;

    drive.next([&](TForm&) {
        EXPECT_EQ(f.texto->text(), "");   // emptied on show
        f.texto->setText("clave");
        f.cmdMezclar->click();
    });
    f.texto->setText("de antes");
    f.ShowModal();
    EXPECT_EQ(f.mezclado->text(), "");
    EXPECT_EQ(rec.count(ui::DialogEvent::Message), 1);

    {
        QFile ini(dir.filePath("console.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[pruebas]\nclave=qwertyuiopasdfg\n");
    }
    drive.next([&](TForm&) {
        f.texto->setText("clave");
        f.cmdMezclar->click();
    });
    f.ShowModal();
    EXPECT_EQ(f.mezclado->text(), Tfrmpruebas::Mezclar("clave", "qwertyuiopasdfg"));
    EXPECT_EQ(rec.count(ui::DialogEvent::Message), 1);
    QDir::setCurrent(before);
}

TEST(CoreFormsRegistry, DialogsAndPickersKeepTheirGlobals) {
    registerCoreForms();
    auto& r = ui::FormRegistry::instance();
    EXPECT_EQ(r.get("TfrmNo_conexion"), frmNo_conexion);
    EXPECT_EQ(r.get("TfrmMensa2"), frmMensa2);
    EXPECT_EQ(r.get("TfrmMensaje2"), frmMensaje2);
    EXPECT_EQ(r.get("Tfrmpruebas"), frmpruebas);
    EXPECT_EQ(r.get("TfrmBuscoRece"), frmBuscoRece);
    EXPECT_EQ(r.get("TfrmBuscoAge"), frmBuscoAge);
    EXPECT_EQ(r.get("TfrmDiro"), frmDiro);
    EXPECT_NE(frmDiro, nullptr);
}

}  // namespace
