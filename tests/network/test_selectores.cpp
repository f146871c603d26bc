// The agency editor's pickers through their hidden-label protocols: the receiver picker's tree (the
// console's own receiver first at a sub-bank), its red and blue receivers and the refusal of a red
// one, its answer when nothing was chosen, Arbol.txt's life; the group picker's ticks from and back
// to a groups text; the collector picker's single tick; and what each offers at a sub-bank console.
#include "core/qespSearchTreeview.h"
#include "network/SeleCobra.h"
#include "network/SeleGrupo.h"
#include "network/SeleRece2.h"
#include "platform/Controls.h"
#include "tests/network/AgencyFormsFixture.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace gvb::test;

namespace {

// The forms are the fixture's single instances, so hidden labels such as gru2 keep their values
// from one showing to the next. The tests rely on this to show that an earlier answer does not
// leak into a later one. dir_ is a TempFolder made in Current mode, and the tests look for
// Arbol.txt in its path.
class Selectores : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        // Without the folder, the checks on Arbol.txt would prove nothing, so the test stops here.
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        AgencyForms::TearDown();
    }
    TfrmSeleRece2& rece() { return form<TfrmSeleRece2>(); }
    TfrmSeleGrupo& grupos() { return form<TfrmSeleGrupo>(); }
    TfrmSeleCobra& cobra() { return form<TfrmSeleCobra>(); }

    // Shows the receiver picker as a caller does and runs the script inside it; the answer.
    QString pickReceiver(const char* rojo, const char* current, const std::function<void(TfrmSeleRece2&)>& script) {
        // rojo takes "S" or "N" and decides whether nodes are coloured; elrece2 holds the caller's
        // current text. The script is registered with the driver before ShowModal blocks, and runs
        // while the form is open. gru2 carries the answer once the form has closed.
        auto& p = rece();
        p.rojo->setText(QString::fromLatin1(rojo));
        p.elrece2->setText(QString::fromUtf8(current));
        FormDriver drive;
        drive.when("TfrmSeleRece2", [&](TForm&) { script(p); });
        p.ShowModal();
        // A handler still pending means the form never opened, so none of the script's checks ran.
        EXPECT_FALSE(drive.pending());
        return p.gru2->text();
    }
    static QTreeWidgetItem* nodeOf(TfrmSeleRece2& p, const QString& code) {
        // Looks through every node, at any depth, for a matching code. A missing code records a
        // failure and returns null, which choose checks before using the node.
        for (QTreeWidgetItem* n : p.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) return n;
        ADD_FAILURE() << "no node " << code.toStdString();
        return nullptr;
    }
    static void choose(TfrmSeleRece2& p, const char* code) {
        QTreeWidgetItem* n = nodeOf(p, QString::fromLatin1(code));
        if (!n) return;
        p.tv->setCurrentItem(n);
        // The form reacts to the leaf-checked signal, not to the current item alone, so the signal
        // is emitted just as a user's tick would emit it.
        Q_EMIT p.tv->OnLeafNodeChecked(p.tv, n);
    }
    static QStringList items(gvb::ui::CheckList& l) { return l.Items(); }
    static QStringList ticked(gvb::ui::CheckList& l) {
        QStringList out;
        // Turns the checked indexes into their item texts, in index order, so expectations can be
        // written as text.
        for (int i : l.checkedIndexes()) out << l.Items()[i];
        return out;
    }
    QString dirPath() const { return dir_.path(); }

private:
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(Selectores, ReceiverPickerRefusesARedReceiverOnlyWhenAskedTo) {
    // rojo "S": R12 owns no agencies directly and is drawn red; the caller's current one blue.
    const QString answer = pickReceiver("S", "R1 - NORTE", [&](TfrmSeleRece2& p) {
        EXPECT_TRUE(QFile::exists(QDir(dirPath()).filePath(QStringLiteral("Arbol.txt"))));
        // nodeLook reads a node's stored values. With rojo "S", R12 has no direct agencies and is
        // drawn bold red, while the caller's current R1 is drawn blue. nullopt, as for R2, means
        // the default look.
        const auto red = p.nodeLook(nodeOf(p, "R12")->data(0, gvb::ui::NodeValuesRole).toMap());
        ASSERT_TRUE(red.has_value());
        EXPECT_EQ(red->text, QColor(Qt::red));
        EXPECT_TRUE(red->bold);
        const auto blue = p.nodeLook(nodeOf(p, "R1")->data(0, gvb::ui::NodeValuesRole).toMap());
        ASSERT_TRUE(blue.has_value());
        EXPECT_EQ(blue->text, QColor(Qt::blue));
        EXPECT_FALSE(p.nodeLook(nodeOf(p, "R2")->data(0, gvb::ui::NodeValuesRole).toMap()).has_value());

        choose(p, "R12");
        // Choosing a red node sets the hidden xhijo to "X", and Aceptar checks that mark before it
        // accepts.
        EXPECT_EQ(p.xhijo->text(), "X");
        p.cmdAgregar->click();
        // The refusal keeps the form open and shows the message, so the user can choose again.
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(boxes.last(), "Los Receptores en color rojo no tienen Agencias directas...Seleccione otro..");
        choose(p, "R2");
        // Choosing R2 clears the mark, so Aceptar accepts it and closes the form.
        EXPECT_EQ(p.xhijo->text(), "");
        p.cmdAgregar->click();
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(answer, "R2 - SUR");
    // The whole first showing produced exactly one message box: the refusal.
    EXPECT_EQ(boxes.events.size(), 1u);

    // rojo "N": nothing is red or blue, and R12 may be chosen.
    const QString any = pickReceiver("N", "R1 - NORTE", [&](TfrmSeleRece2& p) {
        EXPECT_FALSE(p.nodeLook(nodeOf(p, "R12")->data(0, gvb::ui::NodeValuesRole).toMap()).has_value());
        EXPECT_FALSE(p.nodeLook(nodeOf(p, "R1")->data(0, gvb::ui::NodeValuesRole).toMap()).has_value());
        choose(p, "R12");
        p.cmdAgregar->click();
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(any, "R12 - NORTE SIN TAQUILLAS");
    // The count is still one, since the "N" showing refused nothing.
    EXPECT_EQ(boxes.events.size(), 1u);
}

TEST_F(Selectores, ReceiverPickerAnswersTheCallersTextWithoutAChoice) {
    // A choice in an earlier showing is not the answer of the next one.
    pickReceiver("N", "", [&](TfrmSeleRece2& p) {
        // This showing sets gru2 to R2; the cases below show that value is not returned by later
        // showings.
        choose(p, "R2");
        p.cmdAgregar->click();
    });
    struct Case {
        const char* name;
        std::function<void(TfrmSeleRece2&)> script;
    } cases[] = {
        {"Aceptar without a choice", [](TfrmSeleRece2& p) { p.cmdAgregar->click(); }},
        {"Cerrar after a choice",
         [](TfrmSeleRece2& p) {
             choose(p, "R111");
             p.cmdCerrar->click();
         }},
        {"Escape", [](TfrmSeleRece2& p) { p.reject(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way out without an accepted choice returns elrece2 unchanged, even Cerrar after a
        // choice has been made.
        EXPECT_EQ(pickReceiver("S", "R11 - NORTE CENTRO", c.script), "R11 - NORTE CENTRO");
        EXPECT_FALSE(rece().isVisible());
        // The tree's file goes with the picker.
        EXPECT_FALSE(QFile::exists(QDir(dirPath()).filePath(QStringLiteral("Arbol.txt"))));
    }
}

TEST_F(Selectores, ReceiverPickerAtASubBankStartsWithItsOwnReceiver) {
    console(kSubBank);
    pickReceiver("S", "R111 - CENTRO UNO", [&](TfrmSeleRece2& p) {
        ASSERT_GE(p.tv->topLevelItemCount(), 1);
        // At a sub-bank, the tree is rooted at the console's own receiver and holds only its
        // sub-tree.
        EXPECT_EQ(TQespSearchTreeview::NodeCode(p.tv->topLevelItem(0)), "R11");
        QStringList codes;
        for (QTreeWidgetItem* n : p.tv->AllNodes()) codes << TQespSearchTreeview::NodeCode(n);
        EXPECT_EQ(codes, (QStringList{"R11", "R111", "R1111"}));
        EXPECT_EQ(p.tv->topLevelItem(0)->text(0), "R11 - NORTE CENTRO    *ACTIVO  /2 ,1");
        choose(p, "R11");
        p.cmdAgregar->click();
    });
    // The answer is only "code - name": the status and counts shown in the node's caption are
    // dropped.
    EXPECT_EQ(rece().gru2->text(), "R11 - NORTE CENTRO");
}

TEST_F(Selectores, GroupPickerTicksFromAndAnswersAGroupsText) {
    struct Case {
        const char* trai;
        QStringList ticked;                              // on show
        std::function<void(TfrmSeleGrupo&)> change;      // what the user does
        bool accept;                                     // "Aceptar", else "Cerrar"
        const char* gru;
    } cases[] = {
        {"/01/07/", {"01 COBRADO", "07 SIN COBRO"}, nullptr, true, "/01/07/"},
        {"07", {}, nullptr, true, ""},
        {"/11/", {"11 DEL CENTRO"}, [](TfrmSeleGrupo& p) { p.listado->setChecked(0, true); }, true, "/01/11/"},
        {"/01/", {"01 COBRADO"}, [](TfrmSeleGrupo& p) { p.listado->setAllChecked(false); }, true, ""},
        {"/01/07/", {"01 COBRADO", "07 SIN COBRO"}, [](TfrmSeleGrupo& p) { p.listado->setChecked(2, true); }, false,
         "/01/07/"},
        {"", {}, nullptr, true, ""},
    };
    auto& p = grupos();
    // The groups text marks codes between slashes. "/11/" with the first item ticked becomes
    // "/01/11/", since the answer is rebuilt in list order. "07" without slashes ticks nothing.
    // Cerrar hands back the caller's text unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trai);
        p.trai->setText(QString::fromLatin1(c.trai));
        FormDriver drive;
        drive.when("TfrmSeleGrupo", [&](TForm&) {
            EXPECT_EQ(items(*p.listado), (QStringList{"01 COBRADO", "07 SIN COBRO", "11 DEL CENTRO"}));
            // Memo1 holds the bare codes in the same order as the list items.
            EXPECT_EQ(p.Memo1->Lines(), (QStringList{"01", "07", "11"}));
            EXPECT_EQ(ticked(*p.listado), c.ticked);
            if (c.change) c.change(p);
            (c.accept ? p.cmdAceptar : p.cmdCerrar)->click();
        });
        p.ShowModal();
        EXPECT_FALSE(drive.pending());
        EXPECT_EQ(p.gru->text(), c.gru);
    }
    // Codes are split only at the slashes, so "1" and "11" stay distinct and neither is taken for
    // the other.
    EXPECT_EQ(TfrmSeleGrupo::codesOf(QStringLiteral("/1/11/")), (QStringList{"1", "11"}));

    // Without the list, "Aceptar" cannot answer "no group": only the caller's text comes back.
    exec("RENAME TABLE grupos_agencias TO grupos_agencias_fuera");
    // The guard renames the table back even when a check fails, so the later tests still find it.
    const auto back = qScopeGuard([&] { exec("RENAME TABLE grupos_agencias_fuera TO grupos_agencias"); });
    p.trai->setText(QStringLiteral("/01/"));
    FormDriver drive;
    drive.when("TfrmSeleGrupo", [&](TForm&) {
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message) + boxes.count(gvb::ui::DialogEvent::Error), 1);
        // With the list not loaded, Aceptar is disabled, and Cerrar hands back the caller's
        // "/01/".
        EXPECT_FALSE(p.cmdAceptar->isEnabled());
        p.cmdCerrar->click();
    });
    p.ShowModal();
    EXPECT_EQ(p.gru->text(), "/01/");
}

TEST_F(Selectores, CollectorPickerKeepsOneTickAndAnswersTheCallersTextWithoutAChoice) {
    // The names are inserted in lower case, and the list shows them in upper case ("C111 ANA").
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob) VALUES ('C111', 'R111', 'ana'), "
         "('C2', 'R2', 'sur')");
    auto& p = cobra();
    // gru is the caller's current text and trai its code. The code decides the tick on show, and
    // the text is the answer when nothing is accepted.
    auto show = [&](const char* gru, const char* trai, const std::function<void()>& script) {
        p.gru->setText(QString::fromLatin1(gru));
        p.trai->setText(QString::fromLatin1(trai));
        FormDriver drive;
        drive.when("TfrmSeleCobra", [&](TForm&) { script(); });
        p.ShowModal();
        EXPECT_FALSE(drive.pending());
        return p.gru2->text();
    };
    EXPECT_EQ(show("C1 PEDRO", "C1",
                   [&] {
                       EXPECT_EQ(items(*p.listado), (QStringList{"C1 PEDRO", "C11 LUIS", "C111 ANA", "C2 SUR"}));
                       EXPECT_EQ(ticked(*p.listado), QStringList{"C1 PEDRO"});
                       // Ticking another box moves the single tick to it.
                       p.listado->setChecked(2, true);   // as a click on its box
                       EXPECT_EQ(ticked(*p.listado), QStringList{"C111 ANA"});
                       // Clicking the ticked box does not clear it, so a choice always keeps one
                       // tick.
                       p.listado->setChecked(2, false);  // a click on the ticked box keeps it
                       EXPECT_EQ(ticked(*p.listado), QStringList{"C111 ANA"});
                       p.cmdAceptar->click();
                   }),
              "C111 ANA");
    // Nothing clicked in this showing: the caller's own text, not the earlier choice.
    EXPECT_EQ(show("C1 PEDRO", "C1", [&] { p.cmdAceptar->click(); }), "C1 PEDRO");
    // A tick followed by Cerrar is discarded, leaving the caller's text.
    EXPECT_EQ(show("C1 PEDRO", "C1",
                   [&] {
                       p.listado->setChecked(3, true);
                       p.cmdCerrar->click();
                   }),
              "C1 PEDRO");
    EXPECT_EQ(show("", "", [&] { p.cmdAceptar->click(); }), "");
}

TEST_F(Selectores, GroupAndCollectorPickersAtASubBankListNothingOfAnotherBank) {
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob) VALUES ('C111', 'R111', 'ANA'), "
         "('C2', 'R2', 'SUR'), ('C1B', 'R1', 'EVA')");
    // Group 111 belongs to R111. The sub-bank lists only groups whose banca is 'R11', not those of
    // its descendants.
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('111', 'DEBAJO', 'R111')");
    console(kSubBank);
    auto& g = grupos();
    g.trai->setText(QStringLiteral("/01/11/"));
    FormDriver drive;
    drive.when("TfrmSeleGrupo", [&](TForm&) {
        EXPECT_EQ(items(*g.listado), QStringList{"11 DEL CENTRO"});
        EXPECT_EQ(ticked(*g.listado), QStringList{"11 DEL CENTRO"});
        // Unticking 11 removes it from the answer. 01 is never listed at this console, so it
        // passes through unchanged.
        g.listado->setChecked(0, false);
        g.cmdAceptar->click();
    });
    auto& c = cobra();
    c.gru->clear();
    c.trai->clear();
    drive.when("TfrmSeleCobra", [&](TForm&) {
        EXPECT_EQ(items(*c.listado), (QStringList{"C11 LUIS", "C111 ANA"}));
        c.cmdCerrar->click();
    });
    // Both handlers are registered before the first ShowModal; the driver picks the one matching
    // the form's name.
    g.ShowModal();
    // The head office's group, which this console neither sees nor may untick, stays.
    EXPECT_EQ(g.gru->text(), "/01/");
    c.ShowModal();
    EXPECT_FALSE(drive.pending());
}

}  // namespace
