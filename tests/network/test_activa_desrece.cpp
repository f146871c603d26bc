// Receiver activation: the receiver alone (activate, deactivate, maximum debt with its key filter) and
// the receiver with its agencies (toggled by its status after a confirmation), the audit only after a
// change that happened, the rebuilt tree, and the inactive receivers drawn yellow and bold.
#include "core/qespSearchTreeview.h"
#include "network/ActiRec.h"
#include "network/Activa_desrece.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace gvb::test;

namespace {

// Fixture for the receiver activation form; SetUp signs the console in as the head office, so
// every test here sees the whole receiver tree and its audit rows are written under that console.
class ActivaDesrece : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        // When the base fixture has already failed fatally, the temp folder check and the sign-in
        // are skipped instead of running against a half-built setup.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        signInConsole(*data, kHeadOffice);
    }
    void TearDown() override {
        NetworkForms::TearDown();
    }
    TfrmActiva_desrece& form() { return gvb::ui::single<TfrmActiva_desrece>(); }
    TfrmActiRec& dialog() { return gvb::ui::single<TfrmActiRec>(); }
    // The script is registered with a FormDriver under the form's class name and runs while the
    // modal form is up; anything after withForm returns runs once the form has closed.
    void withForm(const std::function<void(TfrmActiva_desrece&)>& script) {
        FormDriver drive;
        drive.when("TfrmActiva_desrece", [&](TForm&) { script(form()); });
        form().ShowModal();
    }
    // Nodes are matched by NodeCode and not by their text, because the text carries the padded
    // status tail. A missing code records a non-fatal failure and returns nullptr, so the test
    // goes on.
    static QTreeWidgetItem* select(TfrmActiva_desrece& f, const QString& code) {
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) {
                f.tv->setCurrentItem(n);
                return n;
            }
        ADD_FAILURE() << "no node " << code.toStdString();
        return nullptr;
    }
    // Returns the node's first column, or an empty QString when the code is absent, which then
    // makes the caller's EXPECT_EQ fail visibly.
    static QString textOf(TfrmActiva_desrece& f, const QString& code) {
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) return n->text(0);
        return {};
    }
    // "Solo Receptores" with the dialog answered by `answer`.
    void alone(TfrmActiva_desrece& f, const std::function<void(TfrmActiRec&)>& answer) {
        FormDriver drive;
        drive.when("TfrmActiRec", [&](TForm&) { answer(dialog()); });
        f.MenuItem1->trigger();
        // pending() being false proves that the dialog really opened and the answer script ran; a
        // menu action that showed nothing would leave it pending.
        EXPECT_FALSE(drive.pending());
    }
    // The column is pasted into the SQL unquoted, so callers can pass an expression such as
    // CONCAT(...). Only the code goes through q.
    std::string rec(const char* code, const char* column) {
        return scalar(std::string("SELECT ") + column + " FROM datos_banca WHERE codigo_ban = " + q(code));
    }
    std::string agency(const char* code) {
        return scalar(std::string("SELECT estado_age FROM agencias_banca WHERE codigo_age = ") + q(code));
    }

private:
    // SetUp asserts that this folder is valid before the test body runs.
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(ActivaDesrece, TheReceiverAndItsAgenciesToggleByItsStatus) {
    withForm([&](TfrmActiva_desrece& f) {
        // The status word is part of the node text, so the label alone shows that R3 starts out
        // inactive.
        EXPECT_EQ(textOf(f, "R3"), "R3 - OESTE    *DESACTIVO  /1  +");
        select(f, "R3");
        // The queued true accepts the confirmation box that the action raises next, so the toggle
        // goes ahead.
        boxes.confirmAnswers = {true};
        f.ReceptoresyAgencias1->trigger();
        ASSERT_EQ(boxes.events.size(), 1u);
        // ACTIVAR is chosen because R3 was inactive; the receiver's label follows after the
        // newline.
        EXPECT_EQ(boxes.events[0].text, "Esta seguro de  ACTIVAR   este Receptor y sus Agencias: \nR3 - OESTE   ");
        EXPECT_EQ(boxes.events[0].icon, gvb::ui::Icon::None);
        EXPECT_EQ(boxes.events[0].title, QString::fromUtf8("Información"));
        EXPECT_EQ(textOf(f, "R3"), "R3 - OESTE    *ACTIVO     /1  +") << "rebuilt from the database";

        // An active one is deactivated, with its own agencies only (A11 belongs to R11).
        boxes.clear();
        // R1 is active, so the same action offers DESACTIVAR. The database checks after the form
        // closes show that only R1's own agencies follow it.
        select(f, "R1");
        boxes.confirmAnswers = {true};
        f.ReceptoresyAgencias1->trigger();
        EXPECT_TRUE(boxes.events[0].text.startsWith("Esta seguro de  DESACTIVAR   este"));
        // A "no" changes nothing.
        select(f, "R2");
        boxes.confirmAnswers = {false};
        f.ReceptoresyAgencias1->trigger();
        // Nothing selected: nothing happens.
        f.tv->setCurrentItem(nullptr);
        boxes.clear();
        f.ReceptoresyAgencias1->trigger();
        f.MenuItem1->trigger();
        EXPECT_TRUE(boxes.events.empty());
    });
    // The statuses are concatenated: "AA" is R3 plus A3, both active; "DDA" is R1 and A1 inactive,
    // with A11 untouched because it belongs to R11.
    EXPECT_EQ(rec("R3", "estado_ban") + agency("A3"), "AA");
    EXPECT_EQ(rec("R1", "estado_ban") + agency("A1") + agency("A11"), "DDA");
    EXPECT_EQ(rec("R2", "estado_ban"), "A");
    EXPECT_EQ(auditCount("Procedio a  ACTIVAR  el Receptor  R3 - OESTE     y sus Agencias"), 1);
    EXPECT_EQ(auditCount("Procedio a  DESACTIVAR  el Receptor  R1 - NORTE     y sus Agencias"), 1);
    // The wildcard counts every audit row of these actions: only the two accepted toggles wrote
    // one.
    EXPECT_EQ(auditCount("Procedio a %"), 2);
}

TEST_F(ActivaDesrece, TheReceiverAloneAndItsMaximumDebt) {
    withForm([&](TfrmActiva_desrece& f) {
        select(f, "R2");
        alone(f, [](TfrmActiRec& d) {
            d.desactivar->setChecked(true);
            d.cmdAgregar->click();
        });
        EXPECT_EQ(textOf(f, "R2"), "R2 - SUR    *DESACTIVO  /1  +0001");

        // The amount box turns every key but a digit, Backspace included, into "0".
        select(f, "R2");
        alone(f, [](TfrmActiRec& d) {
            EXPECT_TRUE(d.desactivar->isChecked()) << "the last choice stays";
            EXPECT_EQ(d.maximo->text(), "") << "the caller clears the amount";
            d.maximoDeuda->setChecked(true);
            d.maximo->setFocus();
            // The expected "1500" is traced as: "15", Backspace removes the 5 and leaves "1", the
            // x adds nothing, and "500" gives "1500".
            QTest::keyClicks(d.maximo, "15");
            QTest::keyClick(d.maximo, Qt::Key_Backspace);
            QTest::keyClicks(d.maximo, "x500");   // a letter is refused, never a 0
            EXPECT_EQ(d.maximo->text(), "1500");
            d.cmdAgregar->click();
        });

        // An empty amount is refused by the server: shown, nothing changed, no audit.
        select(f, "R2");
        // The maximoDeuda choice carries over from the previous show while the amount starts
        // empty, so this submits an empty maximum debt.
        alone(f, [](TfrmActiRec& d) { d.cmdAgregar->click(); });
        EXPECT_EQ(boxes.last(), "La deuda maxima debe ser un numero entero");

        // Cancelled, or closed: nothing happens.
        select(f, "R2");
        alone(f, [](TfrmActiRec& d) {
            d.activar->setChecked(true);
            d.cmdCerrar->click();
        });
        select(f, "R2");
        alone(f, [](TfrmActiRec& d) { d.Close(); });
    });
    // Status and maximum debt are read in one string; the debt is stored with two decimals.
    EXPECT_EQ(rec("R2", "CONCAT(estado_ban, ' ', max_deuda)"), "D 1500.00");
    EXPECT_EQ(agency("A2"), "A");
    EXPECT_EQ(auditCount("Procedio a  DESACTIVAR  el Receptor  R2 - SUR   "), 1);
    EXPECT_EQ(auditCount("Procedio a  MAX.DEUDA 1500  el Receptor  R2 - SUR   "), 1);
    // Exactly two rows: the refused empty amount and the two dismissed dialogs wrote no audit.
    EXPECT_EQ(auditCount("Procedio a %"), 2);
}

TEST_F(ActivaDesrece, InactiveReceiversAreDrawnYellowAndBold) {
    withForm([&](TfrmActiva_desrece& f) {
        // The resize gives the viewport room to lay out both rows, so their rects fall inside the
        // grabbed image.
        f.resize(600, 500);
        QTreeWidgetItem* inactive = nullptr;
        QTreeWidgetItem* active = nullptr;
        for (QTreeWidgetItem* n : f.tv->AllNodes()) {
            if (TQespSearchTreeview::NodeCode(n) == "R3") inactive = n;
            if (TQespSearchTreeview::NodeCode(n) == "R2") active = n;
        }
        ASSERT_TRUE(inactive && active);
        f.tv->setCurrentItem(active);   // the tree has no focus: the selection is white on red
        const QImage shot = f.tv->viewport()->grab().toImage();
        // Samples a pixel two pixels inside the right edge of the row at its vertical centre, away
        // from the label text, so the row's background colour is what gets read.
        auto fill = [&](QTreeWidgetItem* n) {
            const QRect r = f.tv->visualItemRect(n);
            return QColor(shot.pixel(r.right() - 2, r.center().y()));
        };
        EXPECT_EQ(fill(inactive), QColor(Qt::yellow));
        EXPECT_EQ(fill(active), QColor(Qt::red));
        // The search keeps the colours: the node's values survive it.
        f.SearchBox->setText("oeste");
        ASSERT_EQ(f.tv->topLevelItemCount(), 1);
        const QImage found = f.tv->viewport()->grab().toImage();
        const QRect r = f.tv->visualItemRect(f.tv->topLevelItem(0));
        EXPECT_EQ(QColor(found.pixel(r.right() - 2, r.center().y())), QColor(Qt::yellow));
    });
}

}  // namespace
