// The other systems' parameters per agency and per sub-bank, driven as the staff use them against the
// live server: the list of each sub-bank's tree and its filters, the deletion, the add for several
// checked entries with one alternate-code dialog each, the modify and the copy round trips, the
// messages of the forms and of the server, a one-character agency code, and a sub-bank console.
#include "core/ListPicker.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/Porsisage.h"
#include "othersys/Porsisrece.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/LostWhileWaiting.h"
#include "tests/support/SistemasFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QTest>

namespace gvb::test {
namespace {

class Porsis : public FormsOn<SistemasDb, registerOtherSystemsForms> {
protected:
    // R11 gets two more agencies, one of them with a one-character code; system 30 of the head office
    // has no parameters yet.
    void seed() override {
        // Agency '5' has the one-character code that the copy test looks up. Both new agencies
        // appear in R11's add list next to A11, which the shared data already holds.
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('5', 'R11', 'AGENCIA CINCO'), "
             "('A12', 'R11', 'AGENCIA DOCE')");
        // System 30 belongs to code '0001' and starts with no rows, so after the add test
        // paramsOf("age", "30") holds only what that test wrote.
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
             "(30, 'SISTEMA Z', '0001', 1, 0, 0)");
    }

    // Shorthand for ui::single of each form type. A test opens a form through it and also reaches
    // that form's controls from inside the form's handler.
    TfrmPorsisage& ageList() { return ui::single<TfrmPorsisage>(); }
    TfrmPorsisrece& receList() { return ui::single<TfrmPorsisrece>(); }
    TfrmPorsisage1& ageAdd() { return ui::single<TfrmPorsisage1>(); }
    TfrmPorsisage11& ageDialog() { return ui::single<TfrmPorsisage11>(); }

    // Reads the named column's text for every row in grid order. With shownOnly set, it skips
    // hidden rows, which is how the filter cases see only what the filters left visible.
    static QStringList column(ui::Grid& g, const char* name, bool shownOnly = false) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r)
            if (!shownOnly || !g.isRowHidden(r)) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    // Returns the first row whose cod_agencia equals code; the sub-bank grids use that column for
    // their codes too. On a miss it records a failure and returns -1, so the test goes on and
    // fails on its own checks.
    static int rowOf(ui::Grid& g, const QString& code) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(QStringLiteral("cod_agencia"), r) == code) return r;
        ADD_FAILURE() << "no row " << code.toStdString();
        return -1;
    }
    // The texts of the list's items, in list order, for comparing a whole list in one check.
    static QStringList items(const QListWidget& l) {
        QStringList out;
        for (int i = 0; i < l.count(); ++i) out << l.item(i)->text();
        return out;
    }
    // Selects a system by its shown name. The ASSERT leaves only this helper on a miss, so the
    // calling test continues with the previous system.
    static void chooseSystem(othersys::SystemChoice& s, const QString& name) {
        const int i = s.ajustes->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        s.ajustes->setCurrentIndex(i);
    }
    // Sets every item's check state: an item is checked only if its first space-separated word is
    // in codes. Items not named are unchecked, so "A11  AGENCIA NORTE CENTRO" counts as "A11".
    static void check(ui::CheckList& l, const QStringList& codes) {
        for (int i = 0; i < l.count(); ++i)
            l.setChecked(i, codes.contains(l.item(i)->text().section(u' ', 0, 0)));
    }
    // The sub-bank picker's next opening chooses `code`.
    static void pickOnce(FormDriver& drive, const QString& code) {
        // Registers a handler for the sub-bank picker that scans column 0 for code and chooses
        // that row through Elegir. If the code is absent, it records a failure and chooses
        // nothing.
        drive.when("TfrmBuscoRece", [code](TForm& p) {
            auto& picker = static_cast<ListPicker&>(p);
            for (int r = 0; r < picker.Tabla->RowCount(); ++r)
                if (picker.Tabla->text(0, r) == code) return picker.Elegir(r);
            ADD_FAILURE() << "no " << code.toStdString() << " in the picker";
        });
    }
    // The add form's values that the server accepts.
    static void typeValues(othersys::ValueEdits& e) {
        // A complete set the server accepts. The answers test starts from it and overrides only fv
        // and p, so each case draws exactly one refusal.
        e.fv->setText("C2");
        e.p->setText("10");
        e.fc->setText("C2*POR/100");
        e.fp->setText("C3");
        e.fq->setText("0");
        e.fu->setText("VENTAS-COMISION-PREMIOS");
    }
    // Joins "agency:cod_2:valor_por" for each row of the table for system sis, ordered by agency
    // and comma-separated. IFNULL turns no rows into "" rather than NULL. For example, after the
    // deletes system 16 gives "A11:X-A11:10.00,A111:X-A111:10.00,A1111:X-A1111:10.00".
    std::string paramsOf(const std::string& table, const std::string& sis) {
        return scalar("SELECT IFNULL(GROUP_CONCAT(cod_agencia, ':', cod_2, ':', valor_por ORDER BY cod_agencia), '') "
                      "FROM porcentaje_sistemas_" + table + " WHERE ide_sistema = " + sis);
    }
};

TEST_F(Porsis, TheListShowsTheChosenTreeAndEachFilterItsOwnColumn) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPorsisage", [&](TForm&) {
        auto& l = ageList();
        EXPECT_EQ(l.cLoteriar->text(), "Todos ");
        EXPECT_EQ(l.systems.ajustes->currentText(), "SISTEMA X");
        EXPECT_EQ(l.Lista->RowCount(), 0);   // "Procesar" reads
        l.cmdProcesar->click();
        EXPECT_EQ(column(*l.Lista, "cod_agencia"), (QStringList{"A1", "A11", "A111", "A1111", "A2"}));
        EXPECT_EQ(column(*l.Lista, "rece"), (QStringList{"R1", "R11", "R111", "R1111", "R2"}));
        EXPECT_EQ(column(*l.Lista, "sistema").first(), "SISTEMA X");

        struct Case {
            QLineEdit* filter;
            const char* text;
            QStringList shown;
        } cases[] = {
            {l.pp, "r11", {"A11", "A111", "A1111"}},
            {l.pp1, "uno", {"A111", "A1111"}},
            {l.pp2, "a111", {"A111", "A1111"}},
            {l.pp3, "centro", {"A11", "A111"}},   // the last typed filter alone, pp2 still holding text
        };
        // Each case types one filter without clearing the ones before it. Each text matches its
        // own column regardless of case: "r11" finds R11's agencies.
        for (const Case& c : cases) {
            c.filter->setText(c.text);
            EXPECT_EQ(column(*l.Lista, "cod_agencia", true), c.shown) << c.text;
        }
        // All five rows show again once pp3 is empty, even though pp, pp1 and pp2 still hold text.
        // This agrees with only the last typed filter applying.
        l.pp3->clear();
        EXPECT_EQ(column(*l.Lista, "cod_agencia", true).size(), 5);

        // A sub-bank chosen: its tree only; the choice and a new system clear the grid.
        pickOnce(drive, "R11");
        // xbr opens the picker, which pickOnce answers with R11. Choosing a sub-bank empties the
        // grid until Procesar reads again.
        l.xbr->click();
        EXPECT_EQ(l.Lista->RowCount(), 0);
        l.cmdProcesar->click();
        EXPECT_EQ(column(*l.Lista, "cod_agencia"), (QStringList{"A11", "A111", "A1111"}));
        // Switching the system empties the grid as well. Under SISTEMA R1, only A11 in R11's tree
        // has parameters, stored with code Y-A11.
        chooseSystem(l.systems, "SISTEMA R1");
        EXPECT_EQ(l.Lista->RowCount(), 0);
        l.cmdProcesar->click();
        EXPECT_EQ(column(*l.Lista, "cod_2"), QStringList{"Y-A11"});
    });
    // ShowModal runs the handler registered for this form. A false pending() afterwards shows that
    // every registered handler, including pickOnce's, was used.
    ageList().ShowModal();
    EXPECT_FALSE(drive.pending());

    drive.when("TfrmPorsisrece", [&](TForm&) {
        auto& l = receList();
        // The sub-bank list shows only the sub-banks that have parameters in the system. Its pp1
        // filter matches the name column.
        l.cmdProcesar->click();
        EXPECT_EQ(column(*l.Lista, "cod_agencia"), (QStringList{"R1", "R111"}));
        EXPECT_EQ(column(*l.Lista, "nombre"), (QStringList{"NORTE", "CENTRO UNO"}));
        l.pp1->setText("centro");
        EXPECT_EQ(column(*l.Lista, "cod_agencia", true), QStringList{"R111"});
    });
    receList().ShowModal();
    // Neither list raised any message box while listing and filtering.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(Porsis, DeletingAsksAndKeepsTheRowUnlessTheServerDeletedIt) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPorsisage", [&](TForm&) {
        auto& l = ageList();
        l.cmdProcesar->click();
        // With no row selected, Eliminar gives a warning and asks nothing.
        l.cmdEliminar->click();
        EXPECT_EQ(boxes.last(), "No selecciono un Item...");

        l.Lista->setSelectedRow(rowOf(*l.Lista, "A2"));
        // confirmAnswers queues the answers to the confirmations. false here refuses, so the row
        // count stays at five.
        boxes.confirmAnswers.push_back(false);
        l.cmdEliminar->click();
        EXPECT_EQ(boxes.last(), "Esta seguro de eliminar: \r-El Alterno : SISTEMA X\r De la Agencia : A2");
        EXPECT_EQ(l.Lista->RowCount(), 5);

        // Deleted behind the list: the server did nothing, and the row stays.
        exec("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = 16 AND cod_agencia = 'A2'");
        // The confirmation is accepted, but the server affected no row. The list reports no
        // operation and keeps A2.
        boxes.confirmAnswers.push_back(true);
        l.cmdEliminar->click();
        EXPECT_EQ(boxes.last(), "No se ejecuto ninguna Operacion");
        EXPECT_EQ(column(*l.Lista, "cod_agencia").size(), 5);

        // A real delete removes A1's row from the grid without reading the list again.
        l.Lista->setSelectedRow(rowOf(*l.Lista, "A1"));
        boxes.confirmAnswers.push_back(true);
        l.cmdEliminar->click();
        EXPECT_FALSE(column(*l.Lista, "cod_agencia").contains("A1"));
    });
    ageList().ShowModal();
    // Both A1, deleted through the form, and A2, deleted behind it, are gone from system 16.
    EXPECT_EQ(paramsOf("age", "16"), "A11:X-A11:10.00,A111:X-A111:10.00,A1111:X-A1111:10.00");

    drive.when("TfrmPorsisrece", [&](TForm&) {
        auto& l = receList();
        l.cmdProcesar->click();
        l.Lista->setSelectedRow(rowOf(*l.Lista, "R111"));
        boxes.confirmAnswers.push_back(true);
        l.cmdEliminar->click();
        // The sub-bank message says "De El Receptor" where the agency one says "De la Agencia".
        EXPECT_EQ(boxes.last(),
                  "Esta seguro de eliminar: \r-El Alterno : SISTEMA X\r De El Receptor : R111");
        EXPECT_EQ(column(*l.Lista, "cod_agencia"), QStringList{"R1"});
    });
    receList().ShowModal();
    EXPECT_EQ(paramsOf("rec", "16"), "R1:X-R1:10.00");
}

TEST_F(Porsis, TheAddOpensOneDialogPerCheckedAgencyAndACancelGoesOnWithTheNext) {
    console(kHeadOffice);
    FormDriver drive;
    QStringList shown;
    drive.when("TfrmPorsisage1", [&](TForm&) {
        auto& a = ageAdd();
        // The head office's console starts the add form on its own code, '0001'.
        EXPECT_EQ(a.cLoteriar->text(), "0001 ");
        EXPECT_EQ(a.listado->count(), 0);   // the head office owns no agency directly
        pickOnce(drive, "R11");
        // Picking R11 lists its agencies as code, two spaces, then name, which is the form check()
        // and the dialogs rely on.
        a.xbrClick();
        EXPECT_EQ(items(*a.listado), (QStringList{"5  AGENCIA CINCO", "A11  AGENCIA NORTE CENTRO", "A12  AGENCIA DOCE"}));
        chooseSystem(a.systems, "SISTEMA Z");

        // The form's own refusals come first and send nothing.
        a.cmdAceptar->click();
        // With formulas blank, the form refuses before it looks at the agencies.
        EXPECT_EQ(boxes.last(), "Las Formulas o Sistema ALterno, no deben tener valores en blanco...");
        typeValues(a.edits);
        // Index 8 of dq is stored as dia_queda 8, as the last check of this test reads back.
        a.edits.dq->setCurrentIndex(8);
        a.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Debe seleccionar al menos una Agencia");

        // Three handlers for the same dialog are queued, one per checked agency in list order.
        // nullptr makes the second dialog, A11's, cancel.
        check(*a.listado, {"5", "A11", "A12"});
        for (const char* cod2 : std::initializer_list<const char*>{"Z-5", nullptr, "Z-A12"})
            drive.when("TfrmPorsisage11", [&, cod2](TForm& f) {
                auto& d = ageDialog();
                shown << d.xcodage->text();
                // A cancel stores nothing for A11, and the add goes on with the next checked
                // agency.
                if (!cod2) return d.cmdCancelar->click();
                d.cmdAceptar->click();
                // An empty alternate code is refused inside the dialog first. The dialog then
                // accepts the typed code and closes.
                EXPECT_EQ(boxes.last(), "ERROR : El Codigo Alterno no debe estar en blanco...");
                d.codigoAlterno->setText(cod2);
                d.cmdAceptar->click();
                EXPECT_FALSE(f.isVisible());
            });
        a.cmdAceptar->click();
        // The add form closes once the last checked agency's dialog is done.
        EXPECT_FALSE(a.isVisible());
    });
    ageAdd().ShowModal();
    EXPECT_FALSE(drive.pending());
    // The cancelled A11 still got its dialog; every checked agency is offered one in order.
    EXPECT_EQ(shown, (QStringList{"5  AGENCIA CINCO", "A11  AGENCIA NORTE CENTRO", "A12  AGENCIA DOCE"}));
    // Only the accepted agencies were written, each with the percentage 10 stored as 10.00.
    EXPECT_EQ(paramsOf("age", "30"), "5:Z-5:10.00,A12:Z-A12:10.00");
    // DISTINCT collapses the two rows into one line, showing that both carry the same dq index, fq
    // and fu.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT CONCAT(dia_queda, '/', cqueda, '/', cutilidad)) FROM "
                     "porcentaje_sistemas_age WHERE ide_sistema = 30"),
              "8/0/VENTAS-COMISION-PREMIOS");
}

TEST_F(Porsis, TheServersAnswersAreShownUnchangedAndTheDialogStays) {
    console(kHeadOffice);
    struct Case {
        const char *fv, *p, *cod2;
        std::string answer;
    } cases[] = {
        {"C2+", "10", "N-A12", "Formula invalida: C2+"},
        {"C2", "101", "N-A12", "El porcentaje debe estar entre 0 y 100"},
        {"C2", "10", "X-R111", "El codigo alterno X-R111 ya esta asignado en este sistema"},
    };
    // Each case uses a fresh driver and reopens the add form, so no handler carries over from one
    // case to the next.
    for (const Case& c : cases) {
        FormDriver drive;
        drive.when("TfrmPorsisage1", [&](TForm&) {
            auto& a = ageAdd();
            pickOnce(drive, "R11");
            a.xbrClick();
            typeValues(a.edits);
            a.edits.fv->setText(c.fv);
            a.edits.p->setText(c.p);
            check(*a.listado, {"A12"});
            drive.when("TfrmPorsisage11", [&](TForm& f) {
                ageDialog().codigoAlterno->setText(c.cod2);
                ageDialog().cmdAceptar->click();
                // The server's text reaches the box unchanged, and the dialog stays open so the
                // entry can be corrected.
                EXPECT_EQ(boxes.last().toStdString(), c.answer);
                EXPECT_TRUE(f.isVisible());
            });
            a.cmdAceptar->click();
        });
        ageAdd().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // None of the refused writes left a row for A12.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_sistemas_age WHERE cod_agencia = 'A12'"), "0");
}

TEST_F(Porsis, AOneCharacterAgencyCodeIsLookedUpAndCopiedAsListed) {
    console(kHeadOffice);
    // A direct server call first stores a row for agency '5' under system 16 with code X-5. The
    // answer "1" is taken as success.
    ASSERT_EQ(porSistemas("age", params("16", "5", "X-5", "A", "50")), "1");
    FormDriver drive;
    drive.when("TfrmPorsisage3", [&](TForm&) {
        auto& c = ui::single<TfrmPorsisage3>();
        pickOnce(drive, "R11");
        c.xbrClick();
        EXPECT_EQ(c.systems.ajustes->currentText(), "SISTEMA X");
        // A1 is the source whose values are copied to the checked agencies.
        c.codigoOrigen->setText("A1");
        check(*c.listado, {"5"});
        drive.when("TfrmPorsisage11", [&](TForm&) {
            EXPECT_EQ(ageDialog().codigoAlterno->text(), "X-5");   // the stored one
            ageDialog().codigoAlterno->setText("X-CINCO");
            ageDialog().cmdAceptar->click();
        });
        c.cmdAceptar->click();
    });
    ui::single<TfrmPorsisage3>().ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(scalar("SELECT CONCAT(cod_2, ':', valor_por, ':', valor_gan) FROM porcentaje_sistemas_age "
                     "WHERE ide_sistema = 16 AND cod_agencia = '5'"),
              "X-CINCO:10.00:20.00");   // A1's values under the new code
    // The one-character code is matched as listed and not padded to '05'.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_sistemas_age WHERE cod_agencia = '05'"), "0");
}

TEST_F(Porsis, ModifyRoundTripsForAgenciesAndSubBanks) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPorsisage", [&](TForm&) {
        auto& l = ageList();
        l.cmdProcesar->click();
        l.cmdModificar->click();   // nothing selected: nothing happens
        l.Lista->setSelectedRow(rowOf(*l.Lista, "A2"));
        // The modify dialog opens filled with the selected row: system, agency with its name, and
        // alternate code.
        drive.when("TfrmPorsisage2", [&](TForm& f) {
            auto& m = ui::single<TfrmPorsisage2>();
            EXPECT_EQ(m.sistema->text(), "16 SISTEMA X");
            EXPECT_EQ(m.codigo->text(), "A2 AGENCIA SUR");
            EXPECT_EQ(m.ca->text(), "X-A2");
            EXPECT_EQ(m.edits.pg->text(), "0.00");
            EXPECT_EQ(m.edits.fq->text(), "");   // written without retention: the form asks for both formulas
            m.edits.fv->setText("C2*2");
            m.edits.fq->setText("0");
            m.edits.fu->setText("VENTAS-COMISION-PREMIOS");
            m.edits.dq->setCurrentIndex(3);
            m.cmdAceptar->click();
            // Success shows " Operacion Ejecutada", with its leading space, and closes the dialog.
            EXPECT_EQ(boxes.last(), " Operacion Ejecutada");
            EXPECT_FALSE(f.isVisible());
        });
        l.cmdModificar->click();
        EXPECT_EQ(l.Lista->text("cventas", rowOf(*l.Lista, "A2")), "C2*2");   // read again
    });
    ageList().ShowModal();
    // The new formula and dq index 3 are stored, while the alternate code is kept.
    EXPECT_EQ(scalar("SELECT CONCAT(cventas, '/', dia_queda, '/', cod_2) FROM porcentaje_sistemas_age "
                     "WHERE ide_sistema = 16 AND cod_agencia = 'A2'"),
              "C2*2/3/X-A2");

    drive.when("TfrmPorsisrece", [&](TForm&) {
        auto& l = receList();
        l.cmdProcesar->click();
        l.Lista->setSelectedRow(rowOf(*l.Lista, "R111"));
        // This editor is opened by the double click below, not by the Modificar button.
        drive.when("TfrmPorsisrece2", [&](TForm& f) {
            auto& m = ui::single<TfrmPorsisrece2>();
            EXPECT_EQ(m.codigo->text(), "R111 CENTRO UNO");
            // A sub-bank row stored with dq "NO" shows it as the dq text.
            EXPECT_EQ(m.edits.dq->currentText(), "NO");
            m.edits.fq->clear();
            m.cmdAceptar->click();
            // A blank retention formula is refused before anything is sent.
            EXPECT_EQ(boxes.last(), "Las Formulas, no deben tener valores en blanco...");
            m.edits.fq->setText("C2/10");
            m.edits.fu->setText("VENTAS-COMISION-PREMIOS");
            m.edits.pg->setText("101");
            m.cmdAceptar->click();
            // A gain over 100 is refused and the dialog stays open. 45 is then accepted.
            EXPECT_EQ(boxes.last(), "El porcentaje de ganancia debe estar entre 0 y 100");
            EXPECT_TRUE(f.isVisible());
            m.edits.pg->setText("45");
            m.cmdAceptar->click();
            EXPECT_EQ(boxes.last(), " Operacion Ejecutada");
        });
        // A double click on a row opens the same editor as Modificar.
        Q_EMIT l.Lista->CellDblClick(0, rowOf(*l.Lista, "R111"));
    });
    receList().ShowModal();
    EXPECT_FALSE(drive.pending());
    // The stored gain is 45.00 and the retention formula is C2/10, with the row's other values
    // kept.
    EXPECT_EQ(scalar("SELECT CONCAT(valor_gan, '/', cqueda) FROM porcentaje_sistemas_rec "
                     "WHERE ide_sistema = 16 AND cod_agencia = 'R111'"),
              "45.00/C2/10");
}

TEST_F(Porsis, AModifyLostOnTheWayIsShownAndNotSentAgain) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPorsisage", [&](TForm&) {
        auto& l = ageList();
        l.cmdProcesar->click();
        l.Lista->setSelectedRow(rowOf(*l.Lista, "A2"));
        drive.when("TfrmPorsisage2", [&](TForm& f) {
            auto& m = ui::single<TfrmPorsisage2>();
            typeValues(m.edits);
            m.edits.p->setText("33");
            // Another session holds A2's row: the write waits on it until its connection is killed.
            LostWhileWaiting lost(db().adminParams(), data->Loteria.threadId(),
                                  {"SELECT * FROM porcentaje_sistemas_age WHERE ide_sistema = 16 AND cod_agencia = 'A2' "
                                   "FOR UPDATE"});
            // The write blocks on the lock that the other session holds.
            m.cmdAceptar->click();
            // The helper reports that the blocked connection was killed while the write waited.
            EXPECT_TRUE(lost.killed());
            // The dialog stays open and shows no success message.
            EXPECT_TRUE(f.isVisible());
            EXPECT_NE(boxes.last(), " Operacion Ejecutada");
        });
        l.cmdModificar->click();
    });
    ageList().ShowModal();
    // The lost connection opened the no-connection form.
    EXPECT_TRUE(drive.openedNames().contains("TfrmNo_conexion")) << drive.openedNames().join(' ').toStdString();
    // Killed before it could commit, and never sent again.
    EXPECT_EQ(scalar("SELECT valor_por FROM porcentaje_sistemas_age WHERE ide_sistema = 16 AND cod_agencia = 'A2'"),
              "10.00");
    // No audit row of a modify on por_sistemas_age exists, so the write was not repeated after the
    // connection was lost.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion LIKE 'por_sistemas_age M%'"), "0");
}

TEST_F(Porsis, TheSubBankCopyOffersTheChosenTreeAndItsSearchOnlyHighlights) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPorsisrece3", [&](TForm&) {
        auto& c = ui::single<TfrmPorsisrece3>();
        EXPECT_EQ(c.cLoteriarList->currentText(), "0001 BANCA CENTRAL");
        // The copy form starts on the head office's code and offers all eight sub-banks below it.
        EXPECT_EQ(c.listado->count(), 8);   // every sub-bank under the head office's code
        c.cLoteriarList->setCurrentIndex(c.cLoteriarList->findText("R1 NORTE"));
        // Emitting activated stands for the user's choice. The list then holds only R1's tree.
        Q_EMIT c.cLoteriarList->activated(c.cLoteriarList->currentIndex());
        EXPECT_EQ(items(*c.listado), (QStringList{"R11  NORTE CENTRO", "R111  CENTRO UNO", "R1111  CENTRO UNO A",
                                                  "R12  NORTE SIN TAQUILLAS"}));
        // The search selects the matching items only. It checks none of them, as the next check
        // confirms.
        c.buscar->setText("uno");
        QStringList highlighted;
        for (auto* item : c.listado->selectedItems()) highlighted << item->text().section(u' ', 0, 0);
        highlighted.sort();
        EXPECT_EQ(highlighted, (QStringList{"R111", "R1111"}));
        EXPECT_TRUE(c.listado->checkedIndexes().isEmpty());

        // R111 is the source. Each checked sub-bank gets a dialog that starts with an empty
        // alternate code.
        c.codigoOrigen->setText("R111");
        check(*c.listado, {"R11", "R12"});
        for (const char* cod2 : {"X-R11", "X-R12"})
            drive.when("TfrmPorsisrece11", [&, cod2](TForm&) {
                auto& d = ui::single<TfrmPorsisrece11>();
                EXPECT_EQ(d.codigoAlterno->text(), "");
                d.codigoAlterno->setText(cod2);
                d.cmdAceptar->click();
            });
        c.cmdAceptar->click();
    });
    ui::single<TfrmPorsisrece3>().ShowModal();
    EXPECT_FALSE(drive.pending());
    // R11 and R12 received R111's gain of 50.00, while R1 keeps its own 40.00.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia, ':', cod_2, ':', valor_gan ORDER BY cod_agencia) FROM "
                     "porcentaje_sistemas_rec WHERE ide_sistema = 16"),
              "R1:X-R1:40.00,R11:X-R11:50.00,R111:X-R111:50.00,R12:X-R12:50.00");
}

TEST_F(Porsis, ASubBankConsoleStartsOnItsOwnCodeAndTree) {
    console(kSubBank);
    FormDriver drive;
    drive.when("TfrmPorsisage", [&](TForm&) {
        auto& l = ageList();
        // A sub-bank's console starts the list on its own code and shows only its tree.
        EXPECT_EQ(l.cLoteriar->text(), "R11 ");
        l.cmdProcesar->click();
        EXPECT_EQ(column(*l.Lista, "cod_agencia"), (QStringList{"A11", "A111", "A1111"}));
    });
    ageList().ShowModal();
    drive.when("TfrmPorsisrece1", [&](TForm&) {
        auto& a = ui::single<TfrmPorsisrece1>();
        // The add form's bank choice begins with R11 itself and offers only the sub-banks below
        // it.
        EXPECT_EQ(a.cLoteriarList->itemText(0), "R11 ");
        EXPECT_EQ(a.xrece->text(), "R11 ");
        EXPECT_EQ(items(*a.listado), (QStringList{"R111  CENTRO UNO", "R1111  CENTRO UNO A"}));
        // xsis shows the system currently chosen.
        EXPECT_EQ(a.xsis->text(), a.systems.ajustes->currentText());
    });
    ui::single<TfrmPorsisrece1>().ShowModal();
    EXPECT_FALSE(drive.pending());
}

// On a sub-bank's console the rows of a system of a bank above it are that bank's: listed, but with the
// writing buttons off and a note naming the bank; a double click opens no editor. In a system of its
// own the console writes as before.
TEST_F(Porsis, ASubBankConsoleShowsTheRowsOfABankAbovesSystemAsNotItsOwn) {
    // System 31 belongs to R11, so R11's console may write its parameters.
    exec(
        "INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
        "(31, 'SISTEMA DE R11', 'R11', 1, 0, 0)");
    console(kSubBank);
    FormDriver drive;
    drive.when("TfrmPorsisage", [&](TForm&) {
        auto& l = ageList();
        // The enabled state of the four writing buttons, in one list so that each case compares
        // them together.
        const auto writing = [&] {
            return QList<bool>{l.cmdAgregar->isEnabled(), l.cmdCopiar->isEnabled(), l.cmdModificar->isEnabled(),
                               l.cmdEliminar->isEnabled()};
        };
        // Both systems belong to banks above R11: the head office and R1.
        for (const auto& [system, owner] : {std::pair{"SISTEMA X", "0001"}, std::pair{"SISTEMA R1", "R1"}}) {
            chooseSystem(l.systems, system);
            l.cmdProcesar->click();
            EXPECT_GT(l.Lista->RowCount(), 0) << system;
            // isVisibleTo checks the note relative to the form, whatever the form's own state.
            EXPECT_TRUE(l.ajeno->isVisibleTo(&l)) << system;
            EXPECT_EQ(l.ajeno->text(), QStringLiteral("Los parametros de este sistema los fija la banca %1: solo ella o una "
                                                      "banca superior los cambia")
                                           .arg(owner));
            EXPECT_EQ(writing(), (QList<bool>{false, false, false, false})) << system;
            boxes.clear();
            l.Lista->setSelectedRow(0);
            l.cmdModificarClick();   // as a double click on the row
            // The only box shown is the note's text, and no editor opens.
            EXPECT_EQ(boxes.texts(), QStringList{l.ajeno->text()});
        }
        // Choosing its own system hides the note and enables all four buttons without reading
        // again.
        chooseSystem(l.systems, "SISTEMA DE R11");
        EXPECT_FALSE(l.ajeno->isVisibleTo(&l));
        EXPECT_EQ(writing(), (QList<bool>{true, true, true, true}));
    });
    ageList().ShowModal();
    EXPECT_FALSE(drive.pending());
}

TEST_F(Porsis, PercentagesTakeNumberKeysExceptInTheSubBankAddForm) {
    console(kHeadOffice);
    struct Case {
        // Each case reaches its edit through ui::single, so the edit is read fresh for every case.
        std::function<QLineEdit*()> edit;
        const char* kept;
    } cases[] = {
        {[] { return ui::single<TfrmPorsisage1>().edits.p; }, "1.5"},
        {[] { return ui::single<TfrmPorsisage2>().edits.pq; }, "1.5"},
        {[] { return ui::single<TfrmPorsisrece2>().edits.pg; }, "1.5"},
        {[] { return ui::single<TfrmPorsisrece1>().edits.p; }, "1.x5"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        QLineEdit* e = c.edit();
        e->clear();
        // The same keys go to every edit. The three forms that filter keys drop the 'x' and keep
        // "1.5", while the sub-bank add form keeps all four keys.
        QTest::keyClicks(e, "1.x5");
        EXPECT_EQ(e->text(), c.kept);
        // A dropped key shows "Por favor introduzca numeros". In the sub-bank add form
        // boxes.last() stays empty after the clear.
        EXPECT_EQ(boxes.last(), QString(c.kept) == "1.5" ? "Por favor introduzca numeros" : "");
    }
}

}  // namespace
}  // namespace gvb::test
