// The charge concepts' list and its editor on a console signed in for real: the options document
// as the editor writes it and reads it back, the proposed id and what the server makes of it, the
// fixed ids, a sub-bank console's rows and picker, the fields a new definition keeps, and a refused
// delete.
#include "core/Diro.h"
#include "core/ListPicker.h"
#include "othersys/Cargos_Ad.h"
#include "othersys/Cargos_ad_crea.h"
#include "othersys/OtherSystemsForms.h"
#include "platform/Grid.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Lets googletest print a QString in a failed expectation as its quoted text, so a mismatch shows
// the words themselves.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gvb::test {
namespace {

// Each test starts from seven seeded concepts on a head-office console; tests that need a sub-bank
// switch the console themselves.
class Cargos : public FormsOn<NetworkDb, registerOtherSystemsForms> {
protected:
    void SetUp() override {
        FormsOn::SetUp();
        // A fatal failure in the base setup stops here, so no rows are inserted into a fixture
        // that is not ready.
        if (HasFatalFailure()) return;
        // The seeded ids 1 to 7 all belong to '0001'. Later checks rely on them: new ids start at
        // 8, `mid(7)` skips them, and the table counts 7 rows.
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (1, 'FIJO 1', '0001'), (2, 'FIJO 2', '0001'), "
             "(3, 'FIJO 3', '0001'), (4, 'FIJO 4', '0001'), (5, 'FIJO 5', '0001'), (6, 'FIJO 6', '0001'), "
             "(7, 'FIJO 7', '0001')");
        console(kHeadOffice);
    }
    // Both accessors return the form through ui::single, so driver scripts and the test body reach
    // the same list and editor objects.
    TfrmCargos_Ad& list() { return ui::single<TfrmCargos_Ad>(); }
    TfrmCargos_ad_crea& editor() { return ui::single<TfrmCargos_ad_crea>(); }
    // Gathers one named column's text in row order; an empty grid gives an empty list.
    static QStringList column(ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    // Finds the first row whose id column matches. When none does, it records a non-fatal failure
    // and returns -1, so the test carries on and reports the rest.
    static int rowOf(ui::Grid& g, const QString& id) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(QStringLiteral("id"), r) == id) return r;
        ADD_FAILURE() << "no row " << id.toStdString();
        return -1;
    }
    // Shows the list and runs `script` in it (nested editors take the scripts queued after it).
    void withList(FormDriver& drive, const std::function<void(TfrmCargos_Ad&)>& script) {
        // The script runs once the driver sees the list shown. References captured here stay valid
        // because ShowModal returns before withList does.
        drive.when("TfrmCargos_Ad", [&](TForm&) { script(list()); });
        list().ShowModal();
    }
    std::string options(const std::string& id) {
        // IFNULL turns a missing document into the word NULL, so every row yields a string to
        // compare. The id is spliced in as given, so callers pass digits.
        return scalar("SELECT IFNULL(cargo_data, 'NULL') FROM cargos_concepto WHERE id = " + id);
    }
};

// Each case is typed into a new definition and the stored document is checked. The modify form
// must then show the filters in its own format and write back the identical document.
TEST_F(Cargos, TheOptionsDocumentIsWrittenAndReadBackIntoTheSameFields) {
    // typed goes into xjson; col, gross, zero and pos go into xcol, ColBrutas, MostrarBrutas0 and
    // pos_cod_2; json is the exact stored text.
    struct Case {
        const char* typed;
        const char *col, *gross;
        bool zero;
        const char* pos;
        const char* json;
        const char* shown;   // the words as the modify form shows them
    };
    // Commas, spaces and newlines all separate filters. For example, "Total Fecha\nValor" is
    // stored as three filters and shown as "Total, Fecha, Valor". A quoted filter keeps its comma
    // and loses its outer spaces. A trailing comma adds an empty filter, shown as a pair of
    // quotes. Empty text stores []. A quote and a backslash are JSON-escaped and shown with the
    // quote doubled.
    const Case cases[] = {
        {"Total,Fecha", "2", "5", false, "1",
         R"({"filtros":["Total","Fecha"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})",
         "Total, Fecha"},
        {"Total, Fecha", "3", "7", true, "12",
         R"({"filtros":["Total","Fecha"],"xcol":"3","NrocolBrutas":"7","MontosCero":"true","Pos_cod_2":"12"})",
         "Total, Fecha"},
        {"Total Fecha\nValor", "2", "5", false, "1",
         R"({"filtros":["Total","Fecha","Valor"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})",
         "Total, Fecha, Valor"},
        {"Total,\" Sub total, dia \",Fecha", "2", "5", false, "1",
         R"({"filtros":["Total","Sub total, dia","Fecha"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})",
         "Total, \"Sub total, dia\", Fecha"},
        {"Total,", "2", "5", false, "1",
         R"({"filtros":["Total",""],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})",
         "Total, \"\""},
        {"", "0", "0", false, "1",
         R"({"filtros":[],"xcol":"0","NrocolBrutas":"0","MontosCero":"false","Pos_cod_2":"1"})", ""},
        {"a\"b,c\\d", "2", "5", false, "1",
         R"({"filtros":["a\"b","c\\d"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})",
         "\"a\"\"b\", c\\d"},
    };
    // Each case expects its new row at the next id, starting at 8 just after the seeded rows.
    int id = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString sid = QString::number(id++);
        // A fresh driver for each case lets the pending check catch a script that case never
        // consumed.
        FormDriver drive;
        withList(drive, [&](TfrmCargos_Ad& l) {
            drive.when("TfrmCargos_ad_crea", [&](TForm&) {
                auto& e = editor();
                // The "SISTEMA n" names make the two audit patterns at the end count one entry per
                // case.
                e.xdesc->setText(QStringLiteral("SISTEMA ") + sid);
                e.xest_sis->setCurrentIndex(1);
                e.xjson->setPlainText(QString::fromUtf8(c.typed));
                e.xcol->setText(QString::fromLatin1(c.col));
                e.ColBrutas->setText(QString::fromLatin1(c.gross));
                e.MostrarBrutas0->setChecked(c.zero);
                e.pos_cod_2->setText(QString::fromLatin1(c.pos));
                e.cmdAceptar->click();
                // Aceptar saves and hides the editor. The fields are then scrambled so the modify
                // step must take its values from the stored document.
                EXPECT_FALSE(e.isVisible());
                // Whatever the editor shows now, the modify below fills from the document.
                e.xjson->setPlainText(QStringLiteral("zz"));
                e.xcol->setText(QStringLiteral("9"));
                e.ColBrutas->setText(QStringLiteral("9"));
                e.MostrarBrutas0->setChecked(!c.zero);
                e.pos_cod_2->setText(QStringLiteral("9"));
            });
            // Agregar opens the editor in create mode, and the first queued script fills it.
            l.cmdAgregar->click();
            // A fatal failure inside the lambda returns only from the lambda, so the modify step
            // is skipped but the loop goes on to the next case.
            ASSERT_EQ(options(sid.toStdString()), c.json);
            // Read back by the modify form; its "Aceptar" writes the same document.
            drive.when("TfrmCargos_ad_crea", [&](TForm&) {
                auto& e = editor();
                EXPECT_EQ(e.tipo->text(), "Modifico");
                // The expected text is the form's own rendering of the filters, not what was
                // typed.
                EXPECT_EQ(e.xjson->toPlainText(), QString::fromUtf8(c.shown));
                EXPECT_EQ(e.xcol->text(), QString::fromLatin1(c.col));
                EXPECT_EQ(e.ColBrutas->text(), QString::fromLatin1(c.gross));
                EXPECT_EQ(e.MostrarBrutas0->isChecked(), c.zero);
                EXPECT_EQ(e.pos_cod_2->text(), QString::fromLatin1(c.pos));
                e.cmdAceptar->click();
            });
            // The row is found by id rather than by position, since the list is refilled after
            // each save.
            l.Lista->setSelectedRow(rowOf(*l.Lista, sid));
            l.cmdModificar->click();
        });
        EXPECT_FALSE(drive.pending());
        // The document written by the modify's Aceptar must equal the one the create wrote.
        EXPECT_EQ(options(sid.toStdString()), c.json);
    }
    // One create and one modify audit per case gives 7 each; the trailing % covers each case's
    // number.
    EXPECT_EQ(auditCount("Creo El concepto administrativo -> SISTEMA %"), 7);
    EXPECT_EQ(auditCount("Modifico El concepto administrativo -> SISTEMA %"), 7);
}

// The editor proposes the last id of the filtered list plus one. The server may store the row
// elsewhere, and it gives the row the console's bank rather than the filter's.
TEST_F(Cargos, TheProposedIdAndWhatTheServerMakesOfIt) {
    FormDriver drive;
    auto create = [&](const QString& name, const QString& proposed) {
        // name and proposed are captured by value because the script runs after create has
        // returned.
        drive.when("TfrmCargos_ad_crea", [&, name, proposed](TForm&) {
            auto& e = editor();
            EXPECT_EQ(e.idcargo->text(), proposed);
            EXPECT_EQ(e.tipo->text(), "Creo");
            EXPECT_EQ(e.recepto->text(), "0001 ");
            e.xdesc->setText(name);
            e.cmdAceptar->click();
        });
    };
    withList(drive, [&](TfrmCargos_Ad& l) {
        EXPECT_EQ(l.cLoteriar->text(), "Todos ");
        EXPECT_EQ(l.xbr->text(), "Todos ");
        // Only the fixed rows: 8 is proposed, and stored.
        create(QStringLiteral("PRIMERO"), QStringLiteral("8"));
        l.cmdAgregar->click();
        EXPECT_EQ(column(*l.Lista, "id").last(), "8");
        // Another owner's row 12 is the last of the list filtered to R2: 13 is proposed, and 12 untouched.
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
             "(12, 'DE R2', 'R2', 1, 1, 2), (13, 'DE R1', 'R1', 0, 0, 1)");
        // Chooses the picker row whose first column is R2; if none does, the failure is recorded
        // and nothing is chosen.
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            auto& picker = static_cast<ListPicker&>(p);
            for (int r = 0; r < picker.Tabla->RowCount(); ++r)
                if (picker.Tabla->text(0, r) == "R2") return picker.Elegir(r);
            ADD_FAILURE() << "no R2 in the picker";
        });
        l.xbr->click();
        // The filter label becomes the code, a space and that bank's name from datos_banca.
        EXPECT_EQ(l.cLoteriar->text(), "R2 " + QString::fromStdString(scalar("SELECT nombre_ban FROM datos_banca WHERE codigo_ban = 'R2'")));
        EXPECT_EQ(column(*l.Lista, "id"), QStringList{"12"});
        // Each flag column shows a word followed by the stored number, e.g. es_sist 1 appears as
        // "Excel 1".
        EXPECT_EQ(column(*l.Lista, "es_sist"), QStringList{"Excel 1"});
        EXPECT_EQ(column(*l.Lista, "disponible"), QStringList{"Solo_padre 1"});
        EXPECT_EQ(column(*l.Lista, "niveles"), QStringList{"Solo_Agecias 2"});
        // The proposal is 12 + 1 even though id 13 already exists for R1.
        create(QStringLiteral("PROPIO"), QStringLiteral("13"));
        l.cmdAgregar->click();
        EXPECT_EQ(column(*l.Lista, "id"), QStringList{"12"});   // the new row is the head office's
    });
    EXPECT_FALSE(drive.pending());
    // PRIMERO kept id 8. PROPIO, proposed as 13, was stored as 14 because 13 was taken, and under
    // the console's '0001' rather than R2.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id, ':', nombre, ':', cod_banca ORDER BY id) FROM cargos_concepto WHERE id > 7"),
              "8:PRIMERO:0001,12:DE R2:R2,13:DE R1:R1,14:PROPIO:0001");
    // An empty list proposes 1: R3 owns nothing.
    auto& l = list();
    // The list object outlives its modal run, so its filter can be set and refilled by hand.
    l.cLoteriar->setText(QStringLiteral("R3 "));
    l.Rellenar();
    EXPECT_EQ(l.Lista->RowCount(), 0);
    // With no rows to follow, ProximoID starts at 1.
    EXPECT_EQ(l.ProximoID(), 1);
}

// The seeded rows can be neither modified nor deleted: both buttons give a message and the editor
// never opens.
TEST_F(Cargos, FixedRowsAreNeitherModifiedNorDeletedByTheConsole) {
    FormDriver drive;
    withList(drive, [&](TfrmCargos_Ad& l) {
        EXPECT_EQ(column(*l.Lista, "es_sist").first(), "No_SISTEMA 0");
        EXPECT_EQ(column(*l.Lista, "disponible").first(), "Todos 0");
        EXPECT_EQ(column(*l.Lista, "niveles").first(), "Recep./Agenci. 0");
        l.Lista->setSelectedRow(rowOf(*l.Lista, QStringLiteral("7")));
        l.cmdModificar->click();
        l.Lista->setSelectedRow(rowOf(*l.Lista, QStringLiteral("7")));   // the list was read again
        l.cmdEliminar->click();
    });
    // Both refusals appear, in the order the buttons were pressed.
    EXPECT_EQ(boxes.texts(), (QStringList{"No puede modificar este Cargo...", "No puede Eliminar este Cargo..."}));
    EXPECT_EQ(drive.openedNames(), QStringList{"TfrmCargos_Ad"});
    // All seven seeded rows remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_concepto"), "7");
}

// A concept that a charge still uses is refused by the server after confirmation, and only a
// successful delete is audited.
TEST_F(Cargos, ADeleteAsksAndARefusedOneKeepsItsRowAndWritesNoAudit) {
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (8, 'USADO', '0001'), (9, 'LIBRE', '0001')");
    // tipo_car 8 ties this charge to concept 8, which makes USADO in use.
    exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, tipo_car, monto) VALUES "
         "('A1', '2026-12-14', '2026-12-14 09:00', '0001', 8, 10)");
    FormDriver drive;
    withList(drive, [&](TfrmCargos_Ad& l) {
        l.Lista->setSelectedRow(rowOf(*l.Lista, QStringLiteral("8")));
        // Answers yes to the confirmation, so the delete request reaches the server.
        boxes.confirmAnswers.push_back(true);
        l.cmdEliminar->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Esta seguro de eliminar: \r-El Cargo : USADO\r",
                                              "No se puede eliminar: el cargo esta en uso"}));
        // The seeded rows come first, so mid(7) leaves only the rows this test added.
        EXPECT_EQ(column(*l.Lista, "id").mid(7), (QStringList{"8", "9"}));
        l.Lista->setSelectedRow(rowOf(*l.Lista, QStringLiteral("9")));
        boxes.confirmAnswers.push_back(true);
        l.cmdEliminar->click();
        EXPECT_EQ(column(*l.Lista, "id").mid(7), QStringList{"8"});
    });
    EXPECT_EQ(auditCount("Elimino el Cargo -> USADO"), 0);
    EXPECT_EQ(auditCount("Elimino el Cargo -> LIBRE"), 1);
}

// A sub-bank console R11 lists only its own rows, and the picker offers R11 and its sub-banks but
// not the head office. When the filter is forced to '0001', the server refuses the delete and the
// save.
TEST_F(Cargos, ASubBankConsoleStartsOnItsOwnRowsAndCannotTouchTheHeadOffices) {
    console(kSubBank);
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (8, 'CENTRAL', '0001'), (9, 'DE R11', 'R11'), "
         "(10, 'DE R111', 'R111')");
    FormDriver drive;
    withList(drive, [&](TfrmCargos_Ad& l) {
        EXPECT_EQ(l.cLoteriar->text(), "R11 ");
        EXPECT_EQ(column(*l.Lista, "id"), QStringList{"9"});
        // 9 + 1, taken from the visible list even though id 10 exists under R111.
        EXPECT_EQ(l.ProximoID(), 10);
        QStringList offered;
        // This script only records the offered codes and chooses none, so the filter stays on R11.
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            auto& picker = static_cast<ListPicker&>(p);
            for (int r = 0; r < picker.Tabla->RowCount(); ++r) offered << picker.Tabla->text(0, r);
        });
        l.xbr->click();
        EXPECT_EQ(offered.first(), "R11");
        EXPECT_TRUE(offered.contains("R111"));
        EXPECT_FALSE(offered.contains("0001"));
        EXPECT_FALSE(offered.contains("R1"));
        EXPECT_EQ(l.cLoteriar->text(), "R11 ");   // nothing chosen
        // A head-office row reached by the console anyway (the list set by hand) is refused by the server.
        l.cLoteriar->setText(QStringLiteral("0001 "));
        l.Rellenar();
        l.Lista->setSelectedRow(rowOf(*l.Lista, QStringLiteral("8")));
        // Confirms, so the refusal seen next comes from the server and not from the dialog.
        boxes.confirmAnswers.push_back(true);
        l.cmdEliminar->click();
        EXPECT_EQ(boxes.last(), "El cargo no pertenece a su red");
        drive.when("TfrmCargos_ad_crea", [&](TForm&) {
            auto& e = editor();
            // On a head-office row the editor locks the name and the bank picker, and its Aceptar
            // is refused while the form stays open.
            EXPECT_FALSE(e.xdesc->isEnabled());
            EXPECT_FALSE(e.xbr->isEnabled());
            e.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), "El codigo 0001 no pertenece a su red");
            EXPECT_TRUE(e.isVisible());
        });
        l.cmdModificar->click();
    });
    EXPECT_FALSE(drive.pending());
    // Row 8 survived the delete attempt, and no audit names CENTRAL.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_concepto WHERE id = 8"), "1");
    EXPECT_EQ(auditCount("% El concepto administrativo -> CENTRAL"), 0);
}

// A create opened after a modify of row 8 clears the name, bank, counts, zero flag and filters. It
// keeps the state, availability, levels, column types, column letters and path left by that
// modify.
TEST_F(Cargos, ANewDefinitionAfterAModifyKeepsTheLayoutAndResetsTheRest) {
    // The doubled escapes become '\\' in the SQL text and a single backslash in the stored path,
    // which reads back as C:\datos\a.txt. The document here has no Pos_cod_2.
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles, linea_ini, ruta_def, c2, c3, "
         "c10, lc1, lc2, lc10, cargo_data) VALUES (8, 'SISTEMA', 'R1', 2, 1, 2, 4, 'C:\\\\datos\\\\a.txt', 1, 2, 1, "
         "'A', 'B', 'J', '{\"filtros\":[\"Total\"],\"xcol\":\"3\",\"NrocolBrutas\":\"6\",\"MontosCero\":\"true\"}')");
    TempFolder folder;
    // Creates an empty ventas.xls so the file dialog has a real file to choose; the temporary
    // QFile is closed at the end of the statement.
    QFile(QDir(folder.path()).filePath(QStringLiteral("ventas.xls"))).open(QIODevice::WriteOnly);
    FormDriver drive;
    withList(drive, [&](TfrmCargos_Ad& l) {
        drive.when("TfrmCargos_ad_crea", [&](TForm&) {
            auto& e = editor();
            EXPECT_EQ(e.recepto->text(), "R1 " + QString::fromStdString(scalar("SELECT nombre_ban FROM datos_banca WHERE codigo_ban = 'R1'")));
            EXPECT_EQ(e.xbr->text(), e.recepto->text());
            EXPECT_EQ(e.xruta->text(), "C:\\datos\\a.txt");
            EXPECT_EQ(e.pos_cod_2->text(), "1");   // the document has no "Pos_cod_2"
            e.xL[2]->setText(QStringLiteral("bx"));
            // setText does not emit editingFinished, so it is emitted by hand to run the handler
            // that uppercases the letter.
            Q_EMIT e.xL[2]->editingFinished();
            EXPECT_EQ(e.xL[2]->text(), "BX");
            e.cmdAceptar->click();
        });
        l.Lista->setSelectedRow(rowOf(*l.Lista, QStringLiteral("8")));
        l.cmdModificar->click();
        // This script is for the create that follows the modify.
        drive.when("TfrmCargos_ad_crea", [&](TForm&) {
            auto& e = editor();
            EXPECT_EQ(e.xdesc->text(), "");
            EXPECT_TRUE(e.xdesc->isEnabled());
            EXPECT_EQ(e.recepto->text(), "0001 ");
            for (QLineEdit* f : {e.xlinea, e.xcol, e.ColBrutas}) EXPECT_EQ(f->text(), "0");
            EXPECT_FALSE(e.MostrarBrutas0->isChecked());
            EXPECT_EQ(e.xjson->toPlainText(), "");
            // These values are still from row 8: es_sist 2, disponible 1, niveles 2, c3 2 and lc10
            // J.
            EXPECT_EQ(e.xest_sis->currentIndex(), 2);
            EXPECT_EQ(e.xdispo->currentText(), "Solo_ padre");
            EXPECT_EQ(e.xnivel->currentText(), "Solo_Agencias");
            EXPECT_EQ(e.xC[3]->currentText(), "Texto");
            EXPECT_EQ(e.xL[10]->text(), "J");
            EXPECT_EQ(e.xruta->text(), "C:\\datos\\a.txt");
            // "Explorar..." puts the chosen file in the path.
            drive.when("TfrmDiro", [&](TForm& f) {
                auto& p = static_cast<TfrmDiro&>(f);
                // A fatal failure here ends only this dialog script.
                ASSERT_TRUE(p.setDirectory(folder.path()));
                p.nombreArchivo->setText(QStringLiteral("ventas.xls"));
                p.Aceptar->click();
            });
            e.Explorar->click();
            EXPECT_EQ(e.xruta->text(), QDir(folder.path()).filePath(QStringLiteral("ventas.xls")));
            e.xdesc->setText(QStringLiteral("OTRO"));
            e.cmdAceptar->click();
        });
        l.cmdAgregar->click();
    });
    EXPECT_FALSE(drive.pending());
    // Row 8's document gains "Pos_cod_2":"1" from the form's default, and its other entries are
    // unchanged.
    EXPECT_EQ(options("8"), R"({"filtros":["Total"],"xcol":"3","NrocolBrutas":"6","MontosCero":"true","Pos_cod_2":"1"})");
    // Only lc2 changed on row 8, to the uppercased BX.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', nombre, cod_banca, es_sist, lc2, ruta_def) FROM cargos_concepto WHERE id = 8"),
              "SISTEMA|R1|2|BX|C:\\datos\\a.txt");
    // Row 9 holds the kept layout with the new name, the bank reset to '0001', linea_ini at 0 and
    // the chosen file as its path.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', nombre, cod_banca, es_sist, disponible, niveles, linea_ini, c3, lc10, ruta_def) "
                     "FROM cargos_concepto WHERE id = 9"),
              "OTRO|0001|2|1|2|0|2|J|" + QDir(folder.path()).filePath(QStringLiteral("ventas.xls")).toStdString());
}

}  // namespace
}  // namespace gvb::test
