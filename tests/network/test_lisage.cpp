// The agency list and the multiple activation on a console signed in for real: what each console
// sees, the state filter, the deletion with its sales check, the zone switch (head office only), the
// all-columns grid the export writes, and the activation's lines, calls and audit text.
#include "network/ActiAge.h"
#include "network/LisAge.h"
#include "network/agencia.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "tests/network/AgencyFormsFixture.h"
#include "tests/support/FormDriver.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace gvb::test;

namespace {

// Fixture for the agency list. It inherits console, exec, scalar, boxes and auditCount from
// AgencyForms and adds helpers that open the list modally and read or select rows in its grids.
class LisAgeForms : public AgencyForms {
protected:
    // Opens the list and runs `body` while it is shown.
    void withList(const std::function<void(TfrmLisAge&)>& body) {
        // The handler runs body while the list is shown and then closes the form. That close is
        // what ends the ShowModal call below, so the test can go on to check the database.
        FormDriver drive;
        drive.when("TfrmLisAge", [&](TForm& f) {
            body(static_cast<TfrmLisAge&>(f));
            f.Close();
        });
        form<TfrmLisAge>().ShowModal();
    }
    // Reads one named column for every row, in grid order, including rows the live filters have
    // hidden. The result serves both for contains checks and for whole-list comparisons.
    static QStringList lisAgeColumn(gvb::ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    // Selects the first row whose codigo_age equals code. When no row matches, FAIL records a
    // fatal failure and returns from this helper only, so the caller carries on with whatever row
    // was selected before.
    static void lisAgeSelect(gvb::ui::Grid& g, const QString& code) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(QStringLiteral("codigo_age"), r) == code) return g.setSelectedRow(r);
        FAIL() << "no row " << code.toStdString();
    }
    // Counts come back as text, so callers compare against strings such as "1".
    std::string count(const std::string& sql) { return scalar(sql); }
};

TEST_F(LisAgeForms, ASubBankConsoleSeesItsSubTreeOnlyAndCannotDeleteOrSwitchZones) {
    console(kSubBank);
    withList([&](TfrmLisAge& l) {
        EXPECT_EQ(l.Lista->RowCount(), 0);   // empty until "Todos" or "Buscar"
        EXPECT_FALSE(l.cmdEliminar->isVisibleTo(&l));
        EXPECT_FALSE(l.activarZona->isVisible());
        EXPECT_FALSE(l.desactivarZona->isVisible());
        // Index 2 is the widest state choice. The next test shows that only this index lists a
        // suspended agency.
        l.status->setCurrentIndex(2);
        l.muestro->click();
        // Every listed code must pass esmiag against R11. Any row outside the sub-bank's tree is
        // therefore reported by its own code.
        for (const QString& code : lisAgeColumn(*l.Lista, "codigo_age"))
            EXPECT_EQ(scalar("SELECT esmiag(" + q(code.toStdString()) + ", 'R11')"), "SI") << code.toStdString();
        EXPECT_TRUE(lisAgeColumn(*l.Lista, "codigo_age").contains(QStringLiteral("A11")));
        EXPECT_FALSE(lisAgeColumn(*l.Lista, "codigo_age").contains(QStringLiteral("A1")));
        // The total label and the all-columns grid both follow the rows that were loaded into
        // Lista.
        EXPECT_EQ(l.totalAgencias->text(), QString::number(l.Lista->RowCount()));
        EXPECT_EQ(l.listaCompleta->RowCount(), l.Lista->RowCount());
        // Searching explicitly for A1 still leaves it out, so the search keeps the tree limit as
        // well.
        l.filtroCodigo->setText(QStringLiteral("A1"));
        l.busco->click();
        EXPECT_FALSE(lisAgeColumn(*l.Lista, "codigo_age").contains(QStringLiteral("A1")));
        // Deleting and zones refuse at a sub-bank console even when called.
        lisAgeSelect(*l.Lista, QStringLiteral("A11"));
        l.cmdEliminarClick();
        l.zona(false);
    });
    // A11 still exists, and only one row is in state D: the same single agency that the
    // "Desactivas" choice lists in the next test. Neither direct call changed any data.
    EXPECT_EQ(count("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age = 'A11'"), "1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM agencias_banca WHERE estado_age = 'D'"), "1");
}

TEST_F(LisAgeForms, TheStateFilterHoldsForTodosAndSuspendedShowOnlyUnderTodas) {
    // State 'S' is used to check how each choice of the state filter treats a suspended agency.
    exec("UPDATE agencias_banca SET estado_age = 'S' WHERE codigo_age = 'A2'");
    withList([&](TfrmLisAge& l) {
        l.status->setCurrentIndex(1);   // "Desactivas"
        l.muestro->click();
        EXPECT_EQ(lisAgeColumn(*l.Lista, "codigo_age"), QStringList{QStringLiteral("A3")});
        l.status->setCurrentIndex(0);
        l.muestro->click();
        EXPECT_FALSE(lisAgeColumn(*l.Lista, "codigo_age").contains(QStringLiteral("A2")));
        l.status->setCurrentIndex(2);
        l.muestro->click();
        EXPECT_TRUE(lisAgeColumn(*l.Lista, "codigo_age").contains(QStringLiteral("A2")));
        // Live filters act on the loaded rows.
        l.filtroNombre->setText(QStringLiteral("oeste"));
        int shown = 0;
        for (int r = 0; r < l.Lista->RowCount(); ++r) shown += l.Lista->isRowHidden(r) ? 0 : 1;
        EXPECT_EQ(shown, 1);
    });
}

TEST_F(LisAgeForms, DeletingRefusesTodaysSalesAndRemovesAnAgencyWithAnnulledLinesOnly) {
    // These child rows of A11 are expected to be removed together with the agency, as the counts
    // after the list closes check.
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('SER-A11', 'A11')");
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age) VALUES ('A11', 'taq11')");
    withList([&](TfrmLisAge& l) {
        EXPECT_TRUE(l.cmdEliminar->isVisibleTo(&l));
        l.status->setCurrentIndex(2);
        l.muestro->click();
        lisAgeSelect(*l.Lista, QStringLiteral("A1"));
        // The queued answer is consumed by the confirmation box that the delete asks. Here A1 is
        // refused for having today's sales.
        boxes.confirmAnswers = {true};
        l.cmdEliminar->click();
        EXPECT_EQ(boxes.texts().last(), "Tiene jugada para el dia de hoy y no podra ser eliminado...");
        lisAgeSelect(*l.Lista, QStringLiteral("A11"));
        // Answering no must leave A11 in place. It is selected again before each click rather than
        // relying on the selection surviving a refusal.
        boxes.confirmAnswers = {false};
        l.cmdEliminar->click();
        lisAgeSelect(*l.Lista, QStringLiteral("A11"));
        boxes.confirmAnswers = {true};
        l.cmdEliminar->click();
        EXPECT_FALSE(lisAgeColumn(*l.Lista, "codigo_age").contains(QStringLiteral("A11")));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age IN ('A1', 'A11')"), "1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios_agencia WHERE codigo_age = 'A11'"), "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM seriales_age WHERE cod_agencia = 'A11'"), "0");
    EXPECT_EQ(auditCount("Elimino la Agencia -> A11%"), 1);
    // The space in "A1 %" keeps this pattern from matching the A11 text. Zero here means the
    // refused A1 wrote no audit line.
    EXPECT_EQ(auditCount("Elimino la Agencia -> A1 %"), 0);
}

TEST_F(LisAgeForms, DeactivatingAZoneAtTheHeadOffice) {
    // No console call is made, so this runs at the fixture's default head-office console, where
    // the zone actions are available.
    withList([&](TfrmLisAge& l) {
        l.muestro->click();
        lisAgeSelect(*l.Lista, QStringLiteral("A1"));
        boxes.confirmAnswers = {true};
        l.desactivarZona->trigger();
    });
    // A1 belongs to zone Z1. After the confirmed action no Z1 agency is left in any state other
    // than D.
    EXPECT_EQ(count("SELECT COUNT(*) FROM agencias_banca WHERE zona = 'Z1' AND estado_age <> 'D'"), "0");
    EXPECT_EQ(auditCount("Desactivo la Zona -> Z1"), 1);
}

TEST_F(LisAgeForms, TheAllColumnsGridEndsWithTheDecodedDocument) {
    exec("INSERT INTO b_dir_estados (id_estado, estado) VALUES (901, 'ESTADO X')");
    // For A1, the estado id "901" must be turned into the ESTADO X name inserted above. A
    // municipio of -1 shows as an empty cell. A2's empty document checks that rows with no keys
    // still load.
    exec("UPDATE agencias_banca SET age_data = '{\"estado\":\"901\",\"municipio\":-1,\"cedula\":\"V-1\","
         "\"fecha_entrada\":\"01/12/2026\",\"correo\":\"a@b.c\"}' WHERE codigo_age = 'A1'");
    exec("UPDATE agencias_banca SET age_data = '{}' WHERE codigo_age = 'A2'");
    withList([&](TfrmLisAge& l) {
        l.muestro->click();
        const int n = l.listaCompleta->ColumnCount();
        ASSERT_GT(n, 8);
        // The last eight columns are the decoded document fields, in the order extraColumns gives
        // them.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(l.listaCompleta->Columns(n - 8 + i).header(), TfrmLisAge::extraColumns()[i]);
        const int r1 = [&] {
            for (int r = 0; r < l.listaCompleta->RowCount(); ++r)
                if (l.listaCompleta->text(QStringLiteral("codigo_age"), r) == u"A1") return r;
            return -1;
        }();
        ASSERT_GE(r1, 0);
        EXPECT_EQ(l.listaCompleta->text(n - 8, r1), "ESTADO X");
        EXPECT_EQ(l.listaCompleta->text(n - 7, r1), "");
        EXPECT_EQ(l.listaCompleta->text(n - 4, r1), "V-1");
        EXPECT_EQ(l.listaCompleta->text(n - 1, r1), "a@b.c");
    });
    // The name after the dash of the entry whose id is exactly 10 is returned, even though the
    // entry with id 1 comes first.
    EXPECT_EQ(TfrmLisAge::BuscarNombrePorId({"1-UNO", "10-DIEZ"}, "10"), "DIEZ");
}

TEST_F(LisAgeForms, TheWorkbookHoldsEveryColumnThenTheDecodedOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    // The export writes to the current directory. The guard puts the old directory back even when
    // an assertion returns early.
    QDir::setCurrent(dir.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    exec("UPDATE agencias_banca SET age_data = '{\"cedula\":\"V-9\",\"correo\":\"x@y.z\"}'");
    withList([&](TfrmLisAge& l) {
        l.cmdExcel->click();
        // Before anything is loaded, the export refuses with this message instead of writing an
        // empty book.
        EXPECT_EQ(boxes.texts().last(), "No hay informacion para exportar...");
        l.filtroCodigo->setText(QStringLiteral("A1"));
        l.filtroNombre->setText(QStringLiteral("AGENCIA"));
        l.busco->click();
        // Clearing the earlier messages leaves the save confirmation as the only one checked
        // below.
        boxes.events.clear();
        l.cmdExcel->click();
    });
    const QString file = QDir(dir.path()).filePath("Listado General de Agencias 14-12-2026.xlsx");
    ASSERT_EQ(boxes.texts(), QStringList{"El archivo : " + QDir::toNativeSeparators(file) + " fue grabado correctamente..."})
        << boxes.texts().join("\n").toStdString();
    const auto d = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    // The header row must hold every agencias_banca column except age_data, in table order,
    // followed by the decoded columns.
    const QStringList columns = QString::fromStdString(scalar(
        "SELECT GROUP_CONCAT(column_name ORDER BY ordinal_position) FROM information_schema.columns "
        "WHERE table_schema = DATABASE() AND table_name = 'agencias_banca' AND column_name <> 'age_data'")).split(',');
    const QStringList expected = columns + TfrmLisAge::extraColumns();
    for (int c = 0; c < expected.size(); ++c) {
        ASSERT_NE(d.cell(1, c + 1), nullptr) << c;
        EXPECT_EQ(QString::fromStdString(d.cell(1, c + 1)->text), expected[c]);
    }
    ASSERT_NE(d.cell(2, 1), nullptr);
    ASSERT_NE(d.cell(2, expected.size()), nullptr);
    EXPECT_EQ(d.cell(2, expected.size())->text, "x@y.z");
    // These cells are 1-based. With the eight decoded columns last, cedula sits at
    // expected.size()-3. That matches n-4 in the 0-based grid of the previous test.
    EXPECT_EQ(d.cell(2, expected.size() - 3)->text, "V-9");
}

TEST_F(LisAgeForms, ModifyRewritesOnlyItsRowAndCancelLeavesItAlone) {
    // The cancel pass runs first. Its rename stays in the database, so the second pass reads names
    // that already end in " *" into before.
    for (const bool cancel : {true, false}) {
        withList([&](TfrmLisAge& l) {
            l.status->setCurrentIndex(2);
            l.muestro->click();
            lisAgeSelect(*l.Lista, QStringLiteral("A2"));
            const int row = l.Lista->SelectedRow();
            const QStringList before = lisAgeColumn(*l.Lista, "nombre_age");
            FormDriver editor;
            editor.when("TfrmAgencia", [&](TForm& e) {
                auto& a = static_cast<TfrmAgencia&>(e);
                EXPECT_EQ(a.MISION, 2);
                EXPECT_EQ(a.codiage, "A2");
                EXPECT_EQ(a.mizona, "Z2");
                // Another console renames two agencies while the editor is open.
                exec("UPDATE agencias_banca SET nombre_age = CONCAT(nombre_age, ' *') WHERE codigo_age IN ('A2', 'A3')");
                if (cancel) a.cmdCerrar->click();
                else e.Close();
            });
            l.cmdModificar->click();
            QStringList after = before;
            // On close, only the edited row is re-read. If before[row] is "X", it shows "X *",
            // while A3 keeps its old text even though its stored name changed. Cancelling reloads
            // nothing.
            if (!cancel) after[row] = before[row] + " *";
            EXPECT_EQ(lisAgeColumn(*l.Lista, "nombre_age"), after) << cancel;
        });
    }
}

// Fixture for the multiple activation form. lineOf maps an agency code to its list line via
// TfrmData::mino, returning -1 when no line carries that code.
class ActiAgeForms : public AgencyForms {
protected:
    void withActi(const std::function<void(TfrmActiAge&)>& body) {
        FormDriver drive;
        drive.when("TfrmActiAge", [&](TForm& f) {
            body(static_cast<TfrmActiAge&>(f));
            f.Close();
        });
        form<TfrmActiAge>().ShowModal();
    }
    static int lineOf(TfrmActiAge& f, const QString& code) {
        for (int i = 0; i < f.listado->Count(); ++i)
            if (TfrmData::mino(f.listado->item(i)->text()) == code) return i;
        return -1;
    }
};

TEST_F(ActiAgeForms, TickedAgenciesAreChangedAndAuditedOnce) {
    withActi([&](TfrmActiAge& f) {
        // The heading lines cannot be ticked.
        f.listado->setChecked(0, true);
        f.listado->setChecked(1, true);
        // With only heading lines ticked, no agency counts as selected, so the action refuses.
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.texts().last(), "Debe seleccionar al menos una Agencia");
        f.listado->setChecked(lineOf(f, QStringLiteral("A1")), true);
        f.listado->setChecked(lineOf(f, QStringLiteral("A2")), true);
        f.desactivar->setChecked(true);
        f.cmdAgregar->click();
    });
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(estado_age ORDER BY codigo_age) FROM agencias_banca WHERE codigo_age IN ('A1','A2')"), "D,D");
    // One audit line covers both agencies, listing their codes joined by commas.
    EXPECT_EQ(auditCount("Cambio el Status de las Agencias: A1,A2   para: D"), 1);
}

TEST_F(ActiAgeForms, AnEmptyAmountIsRefusedAndLettersNeverEnter) {
    withActi([&](TfrmActiAge& f) {
        f.maximoDeuda->setChecked(true);
        f.maximo->setFocus();
        // The field rejects the letter, so the backspace removes the 1 and leaves it empty.
        QTest::keyClicks(f.maximo, "1a");
        QTest::keyClick(f.maximo, Qt::Key_Backspace);
        EXPECT_EQ(f.maximo->text(), "");
        f.maximo->clear();
        for (const char* code : {"A1", "A2", "A3"}) f.listado->setChecked(lineOf(f, QString::fromLatin1(code)), true);
        boxes.clear();
        f.cmdAgregar->click();
        // Checked once, before any call: one box for the three agencies.
        EXPECT_EQ(boxes.texts(), QStringList{"La deuda maxima debe ser un numero entero"});
    });
    EXPECT_EQ(auditCount("Cambio el Status de las Agencias:%"), 0);
    EXPECT_EQ(auditCount("b_age_cam_est%"), 0);
    // The name field is cut to 30 characters. A 40-character name gives 30 N's at positions 12 to
    // 41, followed by a space.
    EXPECT_EQ(TfrmActiAge::agencyLine("A1", QString(40, u'N'), "0001", "0", "A").mid(12, 31), QString(30, u'N') + " ");
}

TEST_F(ActiAgeForms, RefusalsOfSomeAgenciesAreShownOnceWithTheChangedOnes) {
    withActi([&](TfrmActiAge& f) {
        for (const char* code : {"A1", "A2", "A3", "A11"}) f.listado->setChecked(lineOf(f, QString::fromLatin1(code)), true);
        // Deleted by another console while the list was shown (the list keeps the server's order).
        exec("DELETE FROM agencias_banca WHERE codigo_age IN ('A2', 'A11')");
        f.desactivar->setChecked(true);
        boxes.clear();
        f.cmdAgregar->click();
        // The refused codes are listed in the list's order, which puts A11 before A2. The audit
        // line that follows names only the agencies that were changed.
        EXPECT_EQ(boxes.texts(), QStringList{"Agencias cambiadas: A1, A3\nNo cambiadas (La agencia no existe): A11, A2"});
    });
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(estado_age ORDER BY codigo_age) FROM agencias_banca WHERE codigo_age IN ('A1','A3')"), "D,D");
    EXPECT_EQ(auditCount("Cambio el Status de las Agencias: A1,A3   para: D"), 1);
}

TEST_F(ActiAgeForms, ASubBankCannotChangeAnAgencyOutsideItsTree) {
    console(kSubBank);
    // A1 lies outside the sub-bank's tree, so it never appears as a line that could be ticked.
    withActi([&](TfrmActiAge& f) { EXPECT_EQ(lineOf(f, QStringLiteral("A1")), -1); });
}

}  // namespace
