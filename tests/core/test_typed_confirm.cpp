// The typed confirmation: only "SI" or "si" with "Aceptar" confirm; leaving the answer with a text
// other than the four words puts "NO" back and says so.
#include "core/TypedConfirm.h"
#include "platform/Dialogs.h"
#include "tests/support/FormDriver.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using gvb::test::FormDriver;

namespace {

class Asked : public gvb::kit::TypedConfirmForm {
public:
    Asked() : TypedConfirmForm(nullptr, {"frmAsked", "caption", {{"** ADVERTENCIA **"}, {{}, "xsis"}, {"SI o NO??"}}}) {}
    QLabel* xsis() const { return label("xsis"); }
};

TEST(TypedConfirm, OnlySiConfirmsAndAnyOtherWordIsResetOnLeaving) {
    struct Case {
        const char* typed;
        bool close;          // "Cerrar" in place of "Aceptar"
        int marca;
        const char* after;   // the answer once the field was left
        bool told;           // "Debe Escribir SI o NO.."
    } cases[] = {
        {"SI", false, 1, "SI", false}, {"si", false, 1, "si", false}, {"Si", false, 0, "NO", true},
        {"sI", false, 0, "NO", true},  {"NO", false, 0, "NO", false}, {"no", false, 0, "no", false},
        {"X", false, 0, "NO", true},   {"", false, 0, "NO", true},    {"SI", true, 0, "SI", false},
    };
    Asked form;
    ASSERT_NE(form.xsis(), nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        gvb::ui::DialogRecorder boxes;
        FormDriver drive;
        drive.when("frmAsked", [&](TForm&) {
            EXPECT_EQ(form.Edit1->text(), "NO");
            form.Edit1->setText(QString::fromUtf8(k.typed));
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(form.Edit1, &out);
            EXPECT_EQ(form.Edit1->text(), k.after);
            (k.close ? form.cmdCerrar : form.cmdAceptar)->click();
        });
        form.marca = 1;   // whatever the last showing left
        form.ShowModal();
        EXPECT_EQ(form.marca, k.marca);
        EXPECT_EQ(boxes.texts(), k.told ? QStringList{"Debe Escribir SI o NO.."} : QStringList{});
    }
}

TEST(TypedConfirm, AceptarAppliesTheLeavingRuleToAnAnswerNeverLeft) {
    Asked form;
    gvb::ui::DialogRecorder boxes;
    FormDriver drive;
    drive.when("frmAsked", [&](TForm&) {
        form.Edit1->setText("Si");
        form.cmdAceptar->click();
    });
    form.ShowModal();
    EXPECT_EQ(form.marca, 0);
    EXPECT_EQ(form.Edit1->text(), "NO");
    EXPECT_EQ(boxes.texts(), QStringList{"Debe Escribir SI o NO.."});
}

}  // namespace
