// Collectors through their forms on a console signed in for real: the request document of every
// order (keys in their order, hostile values kept as values), the "Estado" cell of every kind of
// cobrador_data, the password and state of the editor's modify mode, the device orders and the
// unblock with the server's answers, and a sub-bank console kept to its own sub-tree.
#include "core/base/JsonText.h"
#include "network/Cobrador.h"
#include "network/Cobrador2.h"
#include "platform/Grid.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/Controls.h"

using namespace gvb::test;

namespace {

// Collects, in order of appearance, each key written as "key":" followed by a string value; keys
// with non-string values are not matched.
QStringList cobradorKeysOf(const QString& document) {
    QStringList keys;
    // Static, so the pattern is compiled once across calls.
    static const QRegularExpression key(QStringLiteral("\"(\\w+)\":\""));
    for (auto it = key.globalMatch(document); it.hasNext();) keys << it.next().captured(1);
    return keys;
}

TEST(CollectorDocument, EveryOrderCarriesItsKeysInOrder) {
    const QStringList twelve{"usu",      "ban",       "tok",      "orden",  "cobradorusu", "clave",
                             "nombre",   "apellido",  "direccion", "telefono", "estado",    "moneda"};
    const QStringList plain{"usu", "ban", "tok", "orden", "cobradorusu"};
    const QStringList device{"usu", "ban", "tok", "orden", "dispoid", "cobradorusu"};
    // Each order is paired with its expected keys. agregar, modificar and eliminar carry all
    // twelve; desbloquear and eliminattdisp carry the five basic keys; the two single-device
    // orders insert dispoid before cobradorusu.
    const std::vector<std::pair<QString, QStringList>> cases{
        {"agregar", twelve},  {"modificar", twelve},  {"eliminar", twelve},     {"desbloquear", plain},
        {"agregadisp", device}, {"eliminadisp", device}, {"eliminattdisp", plain},
    };
    for (const auto& [orden, keys] : cases) {
        gvb::json::CollectorRequest c;
        c.usu = "red";
        c.ban = "0001";
        c.tok = "T";
        c.orden = orden;
        c.dispoid = "D1";
        c.cobradorusu = "C1";
        // Every field is filled, so a missing key means the order leaves it out, not that it was
        // empty.
        c.clave = c.nombre = c.apellido = c.direccion = c.telefono = c.estado = c.moneda = "v";
        const QString doc = gvb::json::collectorRequest(c);
        EXPECT_EQ(cobradorKeysOf(doc), keys) << orden.toStdString();
        // The prefix also fixes the ", " separator written between pairs.
        EXPECT_TRUE(doc.startsWith(QStringLiteral("{\"usu\":\"red\", \"ban\":\"0001\", "))) << doc.toStdString();
    }
}

class Cobradores : public AgencyForms {
protected:
    TfrmCobrador& list() {
        auto& l = form<TfrmCobrador>();
        l.cLoteriar->setText(data->BDBANCA + QLatin1Char(' '));
        l.pamirar();
        return l;
    }
    static QStringList column(gvb::ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    static void select(TfrmCobrador& l, const QString& code) {
        for (int r = 0; r < l.lista->RowCount(); ++r)
            if (l.lista->text(QStringLiteral("codigo_cob"), r) == code) {
                l.lista->setSelectedRow(r);
                l.listaClick(r);
                return;
            }
        FAIL() << "no row " << code.toStdString();
    }
    // Opens the editor from the list (Agregar, or Modificar on the selected row) and runs the script.
    void edit(TfrmCobrador& l, bool modify, const std::function<void(TfrmCobrador2&)>& script) {
        FormDriver drive;
        drive.when("TfrmCobrador2", [&](TForm&) { script(form<TfrmCobrador2>()); });
        modify ? l.cmdModificarClick() : l.cmdAgregarClick();
        EXPECT_FALSE(drive.pending());
    }
    // The estado is read from cobrador_data, with '-' when that read yields NULL. The last field
    // is JSON_VALID, so 1 shows the stored document still parses.
    std::string collector(const std::string& code) {
        auto r = rows("SELECT CONCAT_WS('|', codigo_ban, nombres_cob, apellidos_cob, direccion_cob, telefono_cob, "
                      "IFNULL(exjs(cobrador_data, 'estado'), '-'), JSON_VALID(cobrador_data)) FROM cobrador_banca "
                      "WHERE codigo_cob = " + q(code));
        return r.empty() ? "(none)" : r[0][0];
    }
    // Gives "none" when the collector has no cobrador_claves row, otherwise b_clave_ok's answer
    // for the given password.
    std::string passwordOk(const std::string& code, const std::string& password) {
        return scalar("SELECT IFNULL((SELECT b_clave_ok(" + q(password) +
                      ", clave) FROM cobrador_claves WHERE codigo_cob = " + q(code) + "), 'none')");
    }
    // Device ids come back sorted and comma-joined, or as an empty string when there are none.
    std::string devices(const std::string& code) {
        return scalar("SELECT IFNULL(GROUP_CONCAT(dispoid ORDER BY dispoid SEPARATOR ','), '') "
                      "FROM cobrador_dispositivos WHERE codigo_cob = " + q(code));
    }
    // state is a combo index: 0 stores A (Activo) and 1 stores D (Desactivo), as the modify test
    // shows.
    void add(TfrmCobrador& l, const QString& code, const QString& name, const QString& password, int state) {
        edit(l, false, [&](TfrmCobrador2& e) {
            e.cCobrador->setText(code);
            e.NomCobrador->setText(name);
            e.clave->setText(password);
            e.estado->setCurrentIndex(state);
            e.cmdAceptar->click();
            EXPECT_FALSE(e.isVisible());
        });
    }
};

TEST_F(Cobradores, AHostileNameAndAMultiLineAddressAreStoredAsTypedForTheConsolesBank) {
    console(kSubBank);
    auto& l = list();
    l.cLoteriar->setText(QStringLiteral("Todos "));
    // The name holds a quote and a fake "ban" key, so a document that did not escape it would
    // change the bank.
    const QString name = QStringLiteral("x\",\"ban\":\"0001");
    edit(l, false, [&](TfrmCobrador2& e) {
        // In add mode (MISION 1) the code field is open and empty.
        EXPECT_EQ(e.MISION, 1);
        EXPECT_TRUE(e.cCobrador->isEnabled());
        EXPECT_EQ(e.cCobrador->text(), "");
        e.cCobrador->setText(QStringLiteral("C20"));
        e.NomCobrador->setText(name);
        e.Apecobrador->setText(QStringLiteral("O'Neil \\ Perez"));
        e.DirCobrador->setText(QStringLiteral("Calle 1\nPiso \"2\""));
        e.Tlfcobrador->setText(QStringLiteral("0412"));
        e.clave->setText(QStringLiteral("secreta"));
        e.cmdAceptar->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(boxes.texts(), QStringList{});
    // The bank is R11, the console's, despite the injected "0001"; the quote, backslash and
    // newline are kept as typed; estado A is the default; JSON_VALID is 1.
    EXPECT_EQ(collector("C20"), "R11|x\",\"ban\":\"0001|O'Neil \\ Perez|Calle 1\nPiso \"2\"|0412|A|1");
    EXPECT_EQ(passwordOk("C20", "secreta"), "1");
    EXPECT_EQ(scalar("SELECT exjs(cobrador_data, 'moneda') FROM cobrador_banca WHERE codigo_cob = 'C20'"),
              data->BMONEDA.toStdString());
    // The call is audited, without the password.
    EXPECT_EQ(auditCount("bl_cobradores agregar C20 %(clave nueva)%"), 1);
    EXPECT_EQ(auditCount("%secreta%"), 0);
    // The list now shows it (the reload after the editor uses the box's "Todos ").
    EXPECT_TRUE(column(*l.lista, "codigo_cob").contains("C20"));
}

// The rows hold an empty text, the literal null, an object without estado, a valid one, a broken
// one and SQL NULL.
TEST_F(Cobradores, EstadoCellReadsEveryKindOfDocumentAndTheOtherRowsStillLoad) {
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('E1', '0001', 'VACIO', ''), ('E2', '0001', 'NULO', 'null'), ('E3', '0001', 'SIN', '{\"otro\":1}'), "
         "('E4', '0001', 'ACTIVO', '{\"estado\":\"A\"}'), ('E5', '0001', 'ROTO', '{oops'), "
         "('E6', '0001', 'SQLNULL', NULL)");
    auto& l = list();
    EXPECT_EQ(column(*l.lista, "codigo_cob"), (QStringList{"C1", "E1", "E2", "E3", "E4", "E5", "E6"}));
    const QStringList cells = column(*l.lista, "estado");
    EXPECT_EQ(cells.mid(0, 5), (QStringList{"A", "No hay datos JSON", "No hay datos JSON", "", "A"}));
    EXPECT_TRUE(cells[5].startsWith("Error JSON: ")) << cells[5].toStdString();
    // The broken row's cell carries a detail after the prefix, not only the prefix.
    EXPECT_GT(cells[5].size(), QStringLiteral("Error JSON: ").size());
    EXPECT_EQ(cells[6], "No hay datos JSON");
    EXPECT_EQ(l.lista->Columns(QStringLiteral("estado")).header(), "Estado");
}

TEST_F(Cobradores, ModifyStartsWithAnEmptyPasswordShowsTheStoredStateAndKeepsThePassword) {
    auto& l = list();
    add(l, "CA", "ANA", "clave-a", 0);
    add(l, "CB", "BETO", "clave-b", 1);
    // Reloads so the rows just added can be selected.
    l.pamirar();
    select(l, "CB");
    edit(l, true, [&](TfrmCobrador2& e) {
        EXPECT_FALSE(e.cCobrador->isEnabled());
        EXPECT_EQ(e.cCobrador->text(), "CB");
        EXPECT_EQ(e.codigoDado->text(), "CB ");
        EXPECT_EQ(e.clave->text(), "");
        EXPECT_EQ(e.NomCobrador->text(), "BETO");
        EXPECT_EQ(e.estado->currentText(), "Desactivo");
        e.Tlfcobrador->setText(QStringLiteral("0416"));
        e.cmdAceptar->click();
        EXPECT_FALSE(e.isVisible());
    });
    // Modificar is disabled after the editor closes, until a row is clicked again.
    EXPECT_FALSE(l.cmdModificar->isEnabled());
    // The fields never typed come back empty, and estado stays D from the add.
    EXPECT_EQ(collector("CB"), "0001|BETO|||0416|D|1");
    EXPECT_EQ(passwordOk("CB", "clave-b"), "1");
    // A new password given in modify mode replaces the stored one.
    select(l, "CA");
    edit(l, true, [&](TfrmCobrador2& e) {
        EXPECT_EQ(e.clave->text(), "");
        EXPECT_EQ(e.estado->currentText(), "Activo");
        e.clave->setText(QStringLiteral("nueva-a"));
        e.cmdAceptar->click();
    });
    EXPECT_EQ(passwordOk("CA", "nueva-a"), "1");
    // The old password stops matching, and passwords do not cross between collectors.
    EXPECT_EQ(passwordOk("CA", "clave-a"), "0");
    EXPECT_EQ(passwordOk("CA", "clave-b"), "0");
    EXPECT_EQ(passwordOk("CB", "nueva-a"), "0");
    // The console's account cannot read the passwords.
    EXPECT_NE(consoleCall("SELECT clave FROM cobrador_claves"), "");
}

TEST_F(Cobradores, DeviceOrdersSendTwentyLatinOneCharactersAndShowTheServersAnswer) {
    auto& l = list();
    select(l, "C1");
    // The answers are consumed in order. 25 characters are cut to the first 20
    // ("ABCDEFGHIJKLMNOPQRST"); the empty answer sends nothing; in "ñ-Ω", ñ is Latin-1 and is
    // kept, while Ω is not and is stored as "?".
    boxes.inputAnswers = {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), QStringLiteral(""), QStringLiteral("ñ-Ω")};
    l.AutorizarDispositivo1->trigger();
    l.AutorizarDispositivo1->trigger();   // an empty answer sends nothing
    l.AutorizarDispositivo1->trigger();
    EXPECT_EQ(devices("C1"), "ABCDEFGHIJKLMNOPQRST,ñ-?");
    // Each trigger shows the prompt, and only the two sent codes get "Dispositivo autorizado".
    EXPECT_EQ(boxes.texts(), (QStringList{"Codigo A Autorizar: ", "Dispositivo autorizado", "Codigo A Autorizar: ",
                                          "Codigo A Autorizar: ", "Dispositivo autorizado"}));
    EXPECT_EQ(boxes.events[0].title, "Autorizar");

    boxes.clear();
    // The code is given as stored ("ñ-?"), and two confirms are queued, one for each delete order.
    boxes.inputAnswers = {QStringLiteral("ñ-?")};
    boxes.confirmAnswers = {true, true};
    l.EliminarDispositivo1->trigger();
    EXPECT_EQ(devices("C1"), "ABCDEFGHIJKLMNOPQRST");
    l.EliminarTodos1->trigger();
    EXPECT_EQ(devices("C1"), "");
    EXPECT_EQ(boxes.texts(), (QStringList{"Codigo A Eliminar: ", "Esta seguro que eliminar dispositivo del cobrador \r Codigo : C1",
                                          "Dispositivo eliminado",
                                          "Esta seguro que eliminar Todos los dispositivo del cobrador \r Codigo : C1",
                                          "Dispositivos eliminados: 1"}));
    EXPECT_EQ(boxes.events[1].title, "Informacion");
    // Without a selected row nothing happens.
    boxes.clear();
    // With the selection cleared, the order returns before any box is shown.
    l.lista->setSelectedRow(-1);
    l.EliminarTodos1->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(Cobradores, UnblockClearsTheBlockAndAFailedOneShowsNoSuccessText) {
    // A blocked collector with 5 failures; the unblock resets it to N and 0.
    exec("INSERT INTO cobrador_claves (codigo_cob, clave, bloqueado, fallidos) VALUES ('C1', 'x', 'S', 5)");
    auto& l = list();
    select(l, "C1");
    boxes.confirmAnswers = {true};
    l.Desbloquear1->trigger();
    EXPECT_EQ(scalar("SELECT CONCAT(bloqueado, fallidos) FROM cobrador_claves WHERE codigo_cob = 'C1'"), "N0");
    EXPECT_EQ(boxes.texts(), (QStringList{"Esta seguro que desea desbloquear Cobrador \r Codigo : C1",
                                          "Cobrador Desbloqueado Correctamente..."}));
    // The collector went away meanwhile: the refusal is shown, never the success text.
    exec("UPDATE agencias_banca SET cobrador_age = '' WHERE cobrador_age = 'C1'");
    exec("DELETE FROM cobrador_banca WHERE codigo_cob = 'C1'");
    boxes.clear();
    boxes.confirmAnswers = {true};
    l.Desbloquear1->trigger();
    // The refusal text replaces the success text after the same confirm.
    EXPECT_EQ(boxes.texts(), (QStringList{"Esta seguro que desea desbloquear Cobrador \r Codigo : C1",
                                          "El cobrador no existe"}));
}

TEST_F(Cobradores, ASubBankConsoleNeverListsChangesOrDeletesACollectorOutsideItsSubTree) {
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('C111', 'R111', 'ABAJO', '{\"estado\":\"A\"}'), ('C2', 'R2', 'OTRA', '{\"estado\":\"A\"}')");
    console(kSubBank);
    auto& l = list();
    EXPECT_EQ(column(*l.lista, "codigo_cob"), QStringList{"C11"});
    l.cLoteriar->setText(QStringLiteral("Todos "));
    l.pamirar();
    EXPECT_EQ(column(*l.lista, "codigo_cob"), (QStringList{"C11", "C111"}));

    // Reaching another bank's collector by its code anyway: every order is refused.
    const std::string before = collector("C1");
    // Setting the code directly reaches a collector the list never shows.
    l.codocobra = QStringLiteral("C1");
    boxes.confirmAnswers = {true};
    l.cmdEliminarClick();
    FormDriver drive;
    drive.when("TfrmCobrador2", [&](TForm&) {
        auto& e = form<TfrmCobrador2>();
        e.NomCobrador->setText(QStringLiteral("TOMADO"));
        e.estado->setCurrentIndex(0);
        e.cmdAceptar->click();
        EXPECT_TRUE(e.isVisible());   // the refusal is shown and the editor stays open
    });
    // The editor is opened directly on C1 with MISION 2, skipping the list.
    auto& e = form<TfrmCobrador2>();
    e.lavaca->setText(QStringLiteral("C1"));
    e.MISION = 2;
    e.ShowModal();
    // The boxes are, in order: the delete confirm, the delete's refusal and the editor's refusal.
    EXPECT_EQ(boxes.texts(), (QStringList{"Esta seguro de eliminar: \r-Cobrador Código:C1",
                                          "El cobrador no pertenece a su red", "El cobrador no pertenece a su red"}));
    EXPECT_EQ(boxes.events[0].title, "Advertencia");
    EXPECT_EQ(collector("C1"), before);
    for (const char* orden : {"desbloquear", "agregadisp", "eliminattdisp"}) {
        // Aggregate order: usu, ban, tok, orden, dispoid, cobradorusu; the remaining fields stay
        // empty.
        gvb::json::CollectorRequest c{"redr", "R11", "Token", orden, "D9", "C1"};
        const gvb::Outcome r = TfrmCobrador2::send(*data, c);
        EXPECT_TRUE(r.refused()) << orden;
        EXPECT_EQ(r.text(), "El cobrador no pertenece a su red") << orden;
    }
    // None of the refused orders added a device.
    EXPECT_EQ(devices("C1"), "");
    // Its own collector below: the pop-up orders pass with the fixed "Token".
    gvb::json::CollectorRequest own{"redr", "R11", "Token", "agregadisp", "D9", "C111"};
    const gvb::Outcome ok = TfrmCobrador2::send(*data, own);
    ASSERT_TRUE(ok) << ok.text().toStdString();
    // The success text comes from the "m" value of the server's answer.
    EXPECT_EQ(ok.value(QStringLiteral("m")), "Dispositivo autorizado");
    EXPECT_EQ(devices("C111"), "D9");
}

TEST_F(Cobradores, DeleteAsksAndRemovesTheCollectorOnlyWhenNoAgencyNamesIt) {
    auto& l = list();
    add(l, "CX", "EQUIS", "x", 0);
    l.pamirar();
    select(l, "CX");
    EXPECT_TRUE(l.cmdEliminar->isEnabled());
    // The first confirm declines and the second accepts, so CX survives one click and is removed
    // by the next.
    boxes.confirmAnswers = {false, true};
    l.cmdEliminarClick();
    EXPECT_EQ(collector("CX"), "0001|EQUIS||||A|1");
    l.cmdEliminarClick();
    EXPECT_EQ(collector("CX"), "(none)");
    // The collector's password row goes with it.
    EXPECT_EQ(passwordOk("CX", "x"), "none");
    EXPECT_FALSE(column(*l.lista, "codigo_cob").contains("CX"));
    // C1 is agency A1's collector.
    boxes.clear();
    select(l, "C1");
    boxes.confirmAnswers = {true};
    l.cmdEliminarClick();
    // C1 is named by agency A1, so the deletion is refused and the row stays.
    EXPECT_EQ(boxes.last(), "El cobrador tiene agencias asignadas");
    EXPECT_NE(collector("C1"), "(none)");
}

}  // namespace
