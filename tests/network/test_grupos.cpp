// Agency groups and zones through their forms on a console signed in for real: the list's "Cobra"
// column, the editor's document (a hostile description stays one value, the group stays with the
// console's bank), the stored flag loaded when changing, a duplicate code shown with the editor kept
// open, the deletion with its replacement; zones created and deleted with their audit rows, and
// refusals that record nothing.
#include "network/Grupos.h"
#include "network/GruposE.h"
#include "network/LisGrp.h"
#include "network/ZonasCrea.h"
#include "network/zonas.h"
#include "platform/Grid.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

class GruposForms : public AgencyForms {
protected:
    // Refills the list so each test starts from the current contents of grupos_agencias.
    TfrmLisGrp& list() {
        auto& l = form<TfrmLisGrp>();
        l.Rellenar();
        return l;
    }
    // Reads one named column in grid order, unsorted, so the expectations also check the order the
    // list uses.
    static QStringList column(gvb::ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    // Selects the first row whose named column equals the code. With no match it fails fatally
    // inside this helper only.
    static void select(gvb::ui::Grid& g, const char* col, const QString& code) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(QString::fromLatin1(col), r) == code) return g.setSelectedRow(r);
        FAIL() << "no row " << code.toStdString();
    }
    // Gives description|bank|the cobranza value taken from grupo_data. '-' stands for a missing
    // value or a NULL document, so "no key" can be told apart from 0.
    std::string group(const std::string& code) {
        auto r = rows("SELECT CONCAT_WS('|', descripcion, banca, IFNULL(exjs(grupo_data, 'cobranza'), '-')) "
                      "FROM grupos_agencias WHERE grupo = " + q(code));
        return r.empty() ? "(none)" : r[0][0];
    }
    // An agency's groups are a slash-delimited list such as "/01/07/", which the deletion test
    // compares directly.
    std::string groupsOf(const std::string& agency) {
        return scalar("SELECT grupo FROM agencias_banca WHERE codigo_age = " + q(agency));
    }
};

// Adds one group with no cobranza key, one with NULL data and one with cobranza 0. All three read
// "No", as does 07, so only 01, the collected group among those the fixture starts with, reads
// "Si".
TEST_F(GruposForms, ListShowsCobraSiOnlyForACollectedGroup) {
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca, grupo_data) VALUES "
         "('08', 'SIN DATO', '0001', '{\"otro\":\"1\"}'), ('09', 'NULO', '0001', NULL), ('10', 'CERO', '0001', '{\"cobranza\":0}')");
    auto& l = list();
    EXPECT_EQ(column(*l.Tabla, "grupo"), (QStringList{"01", "07", "08", "09", "10"}));
    EXPECT_EQ(column(*l.Tabla, "cobra"), (QStringList{"Si", "No", "No", "No", "No"}));
    EXPECT_EQ(l.Tabla->Columns(QStringLiteral("descripcion")).header(), "Descripción");
    EXPECT_FALSE(l.Tabla->Columns(QStringLiteral("x")).visible());
    EXPECT_EQ(column(*l.Tabla, "x"), (QStringList{"", "", "", "", ""}));
}

TEST_F(GruposForms, AHostileDescriptionIsStoredAsTypedAndTheGroupStaysWithTheConsolesBank) {
    console(kSubBank);
    // The description holds quotes, a comma and a colon, so written into grupo_data without
    // escaping it would add keys. It must come back unchanged from the table and from the grid.
    const QString desc = QStringLiteral("x\",\"ban\":\"0001 con \"comillas\"");
    auto& l = list();
    FormDriver drive;
    drive.when("TfrmGrupos", [&](TForm&) {
        auto& e = form<TfrmGrupos>();
        // Mision is "1" when adding and "2" when changing, as the next test checks. The bank shown
        // is the console's, and the code can still be typed.
        EXPECT_EQ(e.Mision->text(), "1");
        EXPECT_EQ(e.traigo->text(), "");
        EXPECT_EQ(e.cLoteriar->text(), "R11");
        EXPECT_TRUE(e.cgrupo->isEnabled());
        EXPECT_EQ(e.cobra->currentText(), "NO");
        e.cgrupo->setText(QStringLiteral("20"));
        e.cdesc->setText(desc);
        // Index 1 is "SI", which is stored as 1 in the trace below.
        e.cobra->setCurrentIndex(1);
        e.cmdAceptar->click();
        // A successful save closes the editor.
        EXPECT_FALSE(e.isVisible());
    });
    l.cmdAgregarClick();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(boxes.events.size(), 0u) << boxes.last().toStdString();
    // Stored as typed, with bank R11 and cobranza 1.
    EXPECT_EQ(group("20"), desc.toStdString() + "|R11|1");
    select(*l.Tabla, "grupo", QStringLiteral("20"));
    EXPECT_EQ(l.Tabla->text(QStringLiteral("descripcion"), l.Tabla->SelectedRow()), desc);
    EXPECT_EQ(l.Tabla->text(QStringLiteral("cobra"), l.Tabla->SelectedRow()), "Si");
}

TEST_F(GruposForms, ChangingKeepsTheStoredFlagUnlessTheUserChangesIt) {
    auto& l = list();
    // A fresh driver for each opening, so each script runs against exactly one editor showing.
    // Change mode fills viejo with the old code and locks the code box.
    auto change = [&](const char* code, const std::function<void(TfrmGrupos&)>& edit) {
        select(*l.Tabla, "grupo", QString::fromLatin1(code));
        FormDriver drive;
        drive.when("TfrmGrupos", [&](TForm&) {
            auto& e = form<TfrmGrupos>();
            EXPECT_EQ(e.Mision->text(), "2");
            EXPECT_EQ(e.traigo->text(), "X");
            EXPECT_EQ(e.viejo->text(), code);
            EXPECT_FALSE(e.cgrupo->isEnabled());
            edit(e);
            e.cmdAceptar->click();
        });
        l.cmdModificarClick();
        EXPECT_FALSE(drive.pending());
    };
    // "07" is not collected: the editor starts at "NO", and the user leaves it.
    change("07", [](TfrmGrupos& e) {
        EXPECT_EQ(e.cobra->currentText(), "NO");
        e.cdesc->setText(QStringLiteral("OTRA"));
    });
    // "01" is: opened right after, it starts at "SI" and is saved without touching the choice.
    change("01", [](TfrmGrupos& e) {
        EXPECT_EQ(e.cobra->currentText(), "SI");
        e.cdesc->setText(QStringLiteral("COBRADO 2"));
    });
    // Saving with "NO" writes 0, even for a group that had no stored flag before.
    EXPECT_EQ(group("07"), "OTRA|0001|0");
    // The stored 1 was loaded into the choice and written back unchanged.
    EXPECT_EQ(group("01"), "COBRADO 2|0001|1");
    select(*l.Tabla, "grupo", QStringLiteral("01"));
    EXPECT_EQ(l.Tabla->text(QStringLiteral("cobra"), l.Tabla->SelectedRow()), "Si");
    // The user turns collection off.
    change("01", [](TfrmGrupos& e) { e.cobra->setCurrentIndex(0); });
    EXPECT_EQ(group("01"), "COBRADO 2|0001|0");
    EXPECT_EQ(boxes.events.size(), 0u) << boxes.last().toStdString();
}

TEST_F(GruposForms, ADuplicateCodeIsShownAndTheEditorStaysOpen) {
    auto& l = list();
    FormDriver drive;
    drive.when("TfrmGrupos", [&](TForm&) {
        auto& e = form<TfrmGrupos>();
        // 11 belongs to R11, but the head console is refused all the same.
        e.cgrupo->setText(QStringLiteral("11"));   // R11's: codes are unique across banks
        e.cdesc->setText(QStringLiteral("REPETIDO"));
        e.cmdAceptar->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(boxes.last(), "El codigo de grupo ya existe");
        e.cgrupo->setText(QStringLiteral("12"));
        e.cmdAceptar->click();
        EXPECT_FALSE(e.isVisible());
    });
    l.cmdAgregarClick();
    EXPECT_FALSE(drive.pending());
    // Only the duplicate message; the second save shows nothing.
    EXPECT_EQ(boxes.events.size(), 1u);
    // R11's group is untouched: it still has no cobranza key.
    EXPECT_EQ(group("11"), "DEL CENTRO|R11|-");
    EXPECT_EQ(group("12"), "REPETIDO|0001|0");
    // The head console lists only its own bank's groups, so 11 does not appear.
    EXPECT_EQ(column(*l.Tabla, "grupo"), (QStringList{"01", "07", "12"}));
}

TEST_F(GruposForms, AnEmptyCodeIsNamedAndNothingIsSent) {
    auto& l = list();
    FormDriver drive;
    drive.when("TfrmGrupos", [&](TForm&) {
        auto& e = form<TfrmGrupos>();
        // A code made only of blanks counts as empty.
        e.cgrupo->setText(QStringLiteral("   "));
        e.cdesc->setText(QStringLiteral("SIN CODIGO"));
        e.cmdAceptar->click();
        EXPECT_TRUE(e.isVisible());
        e.cmdCancelar->click();
    });
    l.cmdAgregarClick();
    // The message names the missing field, and the cancel closes the editor without sending
    // anything.
    EXPECT_EQ(boxes.texts(), QStringList{"Debe indicar: Grupo"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM grupos_agencias WHERE descripcion = 'SIN CODIGO'"), "0");
}

TEST_F(GruposForms, DeletingMovesTheAgenciesToTheChosenGroup) {
    auto& l = list();
    select(*l.Tabla, "grupo", QStringLiteral("07"));
    // "Cancelar" deletes nothing.
    {
        FormDriver drive;
        drive.when("TfrmGruposE", [&](TForm&) {
            auto& e = form<TfrmGruposE>();
            // Si is false until Aceptar is clicked. The only replacement offered is 01, the other
            // group of the same bank.
            EXPECT_FALSE(e.Si);
            EXPECT_EQ(e.grupoBorrado->text(), "07");
            ASSERT_EQ(e.reemplazo->count(), 1);
            EXPECT_EQ(e.reemplazo->currentText(), "01");
            e.cmdCancelar->click();
        });
        l.cmdEliminarClick();
        EXPECT_FALSE(drive.pending());
    }
    EXPECT_EQ(group("07"), "SIN COBRO|0001|0");
    // After the cancel, A1 still belongs to both groups.
    EXPECT_EQ(groupsOf("A1"), "/01/07/");
    {
        FormDriver drive;
        drive.when("TfrmGruposE", [&](TForm&) {
            auto& e = form<TfrmGruposE>();
            EXPECT_FALSE(e.Si) << "each showing starts unconfirmed";
            e.cmdAceptar->click();
        });
        l.cmdEliminarClick();
        EXPECT_FALSE(drive.pending());
    }
    EXPECT_EQ(group("07"), "(none)");
    // The deleted 07 is taken out of A1's list. 01 was already there, so it is not added twice.
    EXPECT_EQ(groupsOf("A1"), "/01/");
    EXPECT_EQ(groupsOf("A2"), "/01/");
    EXPECT_EQ(column(*l.Tabla, "grupo"), QStringList{"01"});
    EXPECT_EQ(boxes.events.size(), 0u) << boxes.last().toStdString();

    // The only group of a sub-bank: no replacement is offered, and its agencies keep no group.
    console(kSubBank);
    l.Rellenar();
    select(*l.Tabla, "grupo", QStringLiteral("11"));
    FormDriver drive;
    drive.when("TfrmGruposE", [&](TForm&) {
        auto& e = form<TfrmGruposE>();
        // No other group of R11 exists, so the replacement list is empty and deleting leaves A11
        // with no group at all.
        EXPECT_EQ(e.reemplazo->count(), 0);
        e.cmdAceptar->click();
    });
    l.cmdEliminarClick();
    EXPECT_EQ(group("11"), "(none)");
    EXPECT_EQ(groupsOf("A11"), "");
    EXPECT_TRUE(l.Tabla->isEmpty());
}

// Reuses the group fixture's column and select helpers for the zone grid.
class ZonasForms : public GruposForms {
protected:
    Tfrmzonas& zones() {
        auto& z = form<Tfrmzonas>();
        z.Rellenar();
        return z;
    }
    // Types the code and the name, clicks Aceptar, and then runs `then` while the creation form is
    // still in its modal showing, so `then` can check whether it closed.
    void create(Tfrmzonas& z, const QString& code, const QString& name, const std::function<void(TfrmZonasCrea&)>& then) {
        FormDriver drive;
        drive.when("TfrmZonasCrea", [&](TForm&) {
            auto& c = form<TfrmZonasCrea>();
            c.xzona->setText(code);
            c.xdesc->setText(name);
            c.cmdAceptar->click();
            then(c);
        });
        z.cmdAgregarClick();
        EXPECT_FALSE(drive.pending());
    }
};

TEST_F(ZonasForms, CreatedAndDeletedWithTheirAuditRows) {
    auto& z = zones();
    // Z1 and Z2 are the zones present before the test adds any.
    EXPECT_EQ(column(*z.Tabla, "cod_zona"), (QStringList{"Z1", "Z2"}));
    EXPECT_EQ(column(*z.Tabla, "nom_zona"), (QStringList{"ZONA CENTRO", "ZONA ESTE"}));
    create(z, QStringLiteral("Z3"), QStringLiteral("ZONA NORTE"), [](TfrmZonasCrea& c) { EXPECT_FALSE(c.isVisible()); });
    EXPECT_EQ(column(*z.Tabla, "cod_zona"), (QStringList{"Z1", "Z2", "Z3"}));
    EXPECT_EQ(auditCount("Trabajo con la Zona -> Z3"), 1);

    // "No" refills and deletes nothing.
    select(*z.Tabla, "cod_zona", QStringLiteral("Z3"));
    boxes.confirmAnswers = {false};
    z.cmdEliminarClick();
    ASSERT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 1);
    EXPECT_EQ(boxes.events.back().title, "Información");
    // The question puts each part on its own line, separated by carriage returns.
    EXPECT_EQ(boxes.events.back().text, "Esta seguro de eliminar: \r-La Zona:Z3\r");
    EXPECT_EQ(column(*z.Tabla, "cod_zona"), (QStringList{"Z1", "Z2", "Z3"}));
    // The LIKE pattern matches any deletion row for any zone.
    EXPECT_EQ(auditCount("Elimino la Zona%"), 0);

    select(*z.Tabla, "cod_zona", QStringLiteral("Z3"));
    boxes.confirmAnswers = {true};
    z.cmdEliminarClick();
    EXPECT_EQ(column(*z.Tabla, "cod_zona"), (QStringList{"Z1", "Z2"}));
    EXPECT_EQ(auditCount("Elimino la Zona -> Z3"), 1);
    // A deletion that succeeds shows no message, only the confirmation.
    EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message), 0);
}

TEST_F(ZonasForms, RefusalsAreShownAndRecordNothing) {
    auto& z = zones();
    struct Case {
        const char* code;
        const char* refusal;
    } cases[] = {
        {"", "Debe indicar el codigo de la zona"},
        {"Z1", "La zona ya existe"},
    };
    // Clears the boxes for each case, so last() holds this case's refusal; the form is checked for
    // still being open inside its showing.
    for (const auto& c : cases) {
        boxes.clear();
        create(z, QString::fromLatin1(c.code), QStringLiteral("X"), [&](TfrmZonasCrea& f) {
            EXPECT_TRUE(f.isVisible()) << c.code;
            EXPECT_EQ(boxes.last(), c.refusal);
        });
    }
    EXPECT_EQ(auditCount("Trabajo con la Zona%"), 0);
    EXPECT_EQ(column(*z.Tabla, "cod_zona"), (QStringList{"Z1", "Z2"}));

    // A zone agencies are assigned to stays, and no deletion is recorded.
    boxes.clear();
    select(*z.Tabla, "cod_zona", QStringLiteral("Z1"));
    boxes.confirmAnswers = {true};
    z.cmdEliminarClick();
    // The refusal comes after a Yes: the confirmation does not decide whether the zone can go.
    EXPECT_EQ(boxes.last(), "La zona tiene agencias asignadas y no puede ser eliminada");
    EXPECT_EQ(column(*z.Tabla, "cod_zona"), (QStringList{"Z1", "Z2"}));
    EXPECT_EQ(auditCount("Elimino la Zona%"), 0);
}

}  // namespace
