// The members of the limit groups through their two forms, on consoles signed in for real: the list
// of one group for every receiver or one receiver's direct agencies, the add dialog's whole sub-tree,
// the codes each sends (a one-character code with its "0" on adding, as listed on removing), the
// three kinds of answer, the "Todos" box, and what a sub-bank console is offered.
#include "lotteries/Agetopegru.h"
#include "lotteries/Agetopegru1.h"
#include "platform/Controls.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

class Agetopegru : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, grupo) VALUES "
             "('5', 'R1', 'agencia cinco', ''), ('123', 'R2', 'AGENCIA CIENTO', '/01/')");
    }
    // The list as the menu opens it; the script runs inside it.
    void inList(const std::function<void(TfrmAgetopegru&)>& inside) {
        auto& f = form<TfrmAgetopegru>();
        FormDriver drive;
        drive.when("TfrmAgetopegru", [&](TForm&) { inside(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList codes(TfrmAgetopegru& f) {
        QStringList out;
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            out << f.Lista->text(QStringLiteral("rec"), r) + "/" + f.Lista->text(QStringLiteral("codigo"), r);
        return out;
    }
    static void chooseGroup(TfrmAgetopegru& f, const QString& code) {
        for (int i = 0; i < f.cGrupo->count(); ++i)
            if (TfrmData::mino(f.cGrupo->itemText(i)) == code) {
                f.cGrupo->setCurrentIndex(i);
                Q_EMIT f.cGrupo->activated(i);
                return;
            }
        ADD_FAILURE() << "no group " << code.toStdString();
    }
    static void tick(TfrmAgetopegru& f, const QString& code) {
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            if (f.Lista->text(QStringLiteral("codigo"), r) == code) {
                f.Lista->Cells(QStringLiteral("marca"), r) = true;
                return;
            }
        ADD_FAILURE() << "no row " << code.toStdString();
    }
    // "Agregar" with the given agencies ticked in the dialog.
    void add(TfrmAgetopegru& f, const QStringList& agencies) {
        FormDriver drive;
        drive.when("TfrmAgetopegru1", [&](TForm&) {
            auto& d = form<TfrmAgetopegru1>();
            EXPECT_EQ(d.grupo->text(), f.cGrupo->currentText());
            const QStringList lines = d.listado->Items();
            for (const QString& a : agencies) {
                bool found = false;
                for (int i = 0; i < lines.size(); ++i)
                    if (TfrmAgetopegru1::codeOf(lines[i]) == a) d.listado->setChecked(i, found = true);
                EXPECT_TRUE(found) << a.toStdString();
            }
            d.cmdAgregar->click();
            EXPECT_FALSE(d.isVisible());   // it closes whatever the answer
        });
        f.cmdAgregar->click();
        EXPECT_FALSE(drive.pending());
    }
    std::string groupsOf(const std::string& agency) {
        return scalar("SELECT grupo FROM agencias_banca WHERE codigo_age = " + q(agency));
    }
    // The agency lists the server received, in order.
    std::string calls() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(SUBSTRING_INDEX(operacion, ' cambiadas', 1) ORDER BY id SEPARATOR ' | '), '') "
                      "FROM auditoria WHERE operacion LIKE 'b_tope_grupo_age %'");
    }
};

TEST_F(Agetopegru, MembersAreAddedAndRemovedWithTheCodesAsEachFormSendsThem) {
    inList([&](TfrmAgetopegru& f) {
        EXPECT_EQ(f.Caption(), ".:: Agencias con Tope de Grupos ::.");
        EXPECT_EQ(f.cGrupo->count(), 3);
        EXPECT_EQ(f.cGrupo->itemText(0), "01 COBRADO * 0001");
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(codes(f), (QStringList{"R1/A1", "R2/123", "R2/A2"}));
        EXPECT_EQ(f.totalFilas->text(), "3");
        chooseGroup(f, "07");
        EXPECT_EQ(codes(f), (QStringList{"R1/A1"}));

        struct Case {
            QStringList ticked;
            const char* op;           // "A": through the dialog; "E": ticked in the list
            QString box;              // "" none
            QStringList listed;       // the list afterwards
        } cases[] = {
            {{"5", "123"}, "A", "", {"R1/5", "R1/A1", "R2/123"}},
            {{"5"}, "A", "No se ejecuto ninguna Operacion", {"R1/5", "R1/A1", "R2/123"}},
            {{"5", "A1"}, "E", "", {"R2/123"}},
            {{}, "E", "Debe seleccionar al menos una Agencia", {"R2/123"}},
        };
        for (const Case& c : cases) {
            boxes.clear();
            if (QLatin1String(c.op) == QLatin1String("A")) {
                add(f, c.ticked);
            } else {
                for (const QString& a : c.ticked) tick(f, a);
                f.cmdEliminar->click();
            }
            EXPECT_EQ(boxes.last(), c.box) << c.ticked.join(",").toStdString();
            EXPECT_EQ(codes(f), c.listed) << c.ticked.join(",").toStdString();
        }
        EXPECT_EQ(groupsOf("5") + " " + groupsOf("123") + " " + groupsOf("A1"), " /01/07/ /01/");
        // Each call as sent: the dialog's "05", the list's codes as listed; the empty removal sent
        // nothing, the call that changed nothing wrote no row.
        EXPECT_EQ(calls(), "b_tope_grupo_age 07 05$123$ A | b_tope_grupo_age 07 5$A1$ E");
    });
}

TEST_F(Agetopegru, TheTodosBoxTicksEveryRowAndARemovalClearsItWhateverTheAnswer) {
    inList([&](TfrmAgetopegru& f) {
        EXPECT_FALSE(f.Ipt->isChecked());
        f.Ipt->click();
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            EXPECT_TRUE(f.Lista->Cells(QStringLiteral("marca"), r).AsBoolean());
        // An agency deleted since the list was read: the server names it and changes nothing.
        exec("DELETE FROM agencias_banca WHERE codigo_age = '123'");
        f.cmdEliminar->click();
        EXPECT_EQ(boxes.last(), "Agencia 123 no pertenece a su red");
        EXPECT_FALSE(f.Ipt->isChecked());
        EXPECT_EQ(codes(f), (QStringList{"R1/A1", "R2/A2"}));
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            EXPECT_FALSE(f.Lista->Cells(QStringLiteral("marca"), r).AsBoolean());
        EXPECT_EQ(groupsOf("A1") + groupsOf("A2"), "/01/07//01/");
        // The pop-up's items do nothing.
        f.BorrarItem->trigger();
        f.BorrarTodos->trigger();
        EXPECT_EQ(f.Lista->RowCount(), 2);
    });
}

TEST_F(Agetopegru, OneReceiverListsItsDirectAgenciesAndTheDialogItsWholeSubTree) {
    exec("UPDATE agencias_banca SET grupo = '/01/' WHERE codigo_age IN ('A11', 'A111')");
    inList([&](TfrmAgetopegru& f) {
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            EXPECT_EQ(pickerCodes(p).first(), "Todos");
            choose(p, "R11");
        });
        f.xbr->click();
        EXPECT_EQ(f.cLoteriar->text(), "R11 NORTE CENTRO");
        EXPECT_EQ(codes(f), (QStringList{"R11/A11"}));
        FormDriver inDialog;
        inDialog.when("TfrmAgetopegru1", [&](TForm&) {
            auto& d = form<TfrmAgetopegru1>();
            EXPECT_EQ(d.listado->Count(), 8);   // every agency at first
            FormDriver picker;
            picker.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R11"); });
            d.xbr->click();
            EXPECT_EQ(d.listado->Items(),
                      (QStringList{"A11  AGENCIA NORTE CENTRO * R11", "A111  AGENCIA CENTRO * R111",
                                   "A1111  AGENCIA CUARTO NIVEL * R1111"}));
            d.cmdCancelar->click();
        });
        f.cmdAgregar->click();
        EXPECT_FALSE(inDialog.pending());
    });
}

TEST_F(Agetopegru, ASubBankConsoleWorksOnItsOwnGroupsAndSubTree) {
    console(kSubBank);
    exec("UPDATE agencias_banca SET grupo = '/11/' WHERE codigo_age = 'A111'");
    inList([&](TfrmAgetopegru& f) {
        EXPECT_EQ(f.cGrupo->count(), 1);
        EXPECT_EQ(f.cGrupo->currentText(), "11 DEL CENTRO * R11");
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(codes(f), (QStringList{"R11/A11"}));   // A111 is a member one level down
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            EXPECT_EQ(pickerCodes(p), (QStringList{"R11", "R111", "R1111"}));
            p.Close();
        });
        f.xbr->click();
        EXPECT_EQ(f.xbr->text(), "R11 ");
        FormDriver inDialog;
        inDialog.when("TfrmAgetopegru1", [&](TForm&) {
            auto& d = form<TfrmAgetopegru1>();
            EXPECT_EQ(d.cLoteriar->text(), "R11 ");
            QStringList offered;
            for (const QString& line : d.listado->Items()) offered << TfrmAgetopegru1::codeOf(line);
            EXPECT_EQ(offered, (QStringList{"A11", "A111", "A1111"}));
            d.listado->setChecked(2, true);
            d.cmdAgregar->click();
        });
        f.cmdAgregar->click();
        EXPECT_FALSE(inDialog.pending());
        EXPECT_EQ(groupsOf("A1111"), "/11/");
    });
}

}  // namespace
