// Opening a form of the other subsystem: through the registry by class name, its value-editor
// interface and its fields set by name (a declared MISION, hidden labels), and the program errors a
// wrong name gives.
#include "core/FormFields.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"
#include "tests/support/FormDriver.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace forms = gvb::forms;

namespace {

class TfrmValoresPrueba : public TForm, public forms::ValueEditor {
    Q_OBJECT
    Q_PROPERTY(int MISION MEMBER MISION)
public:
    TfrmValoresPrueba() {
        Label31 = gvb::ui::named(new QLabel(this), QStringLiteral("Label31"));
        Codigo = gvb::ui::named(new QLabel(this), QStringLiteral("Codigo"));
        Nombre = gvb::ui::named(new QLabel(this), QStringLiteral("Nombre"));
        xtopepa = gvb::ui::named(new QLineEdit(this), QStringLiteral("xtopepa"));
    }
    int MISION = 0;
    QLabel* Label31;
    QLabel* Codigo;
    QLabel* Nombre;
    QLineEdit* xtopepa;
    QString filledFor;

    void Rellenar(const QString& code) override { filledFor = code; }
    void setCodigo(const QString& code) override { Codigo->setText(code); }
    void setNombre(const QString& name) override { Nombre->setText(name); }
    TForm& form() override { return *this; }
};

class TfrmSinValores : public TForm {
    Q_OBJECT
};

class FormFields : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = gvb::ui::FormRegistry::instance();
        r.clear();
        gvb::ui::registerForm<TfrmValoresPrueba>(QStringLiteral("TfrmValoresPrueba"));
        gvb::ui::registerForm<TfrmSinValores>(QStringLiteral("TfrmSinValores"));
    }
    void TearDown() override { gvb::ui::FormRegistry::instance().clear(); }
};

TEST_F(FormFields, AnotherSubsystemsEditorIsFilledAndShownByName) {
    auto& e = forms::valueEditor("TfrmValoresPrueba");
    forms::setField(e.form(), "MISION", 2);
    forms::setField(e.form(), "Label31", "M");
    forms::setField(e.form(), "xtopepa", "SI");
    e.Rellenar("A11");
    e.setCodigo("A11");
    e.setNombre("AGENCIA NORTE CENTRO");

    gvb::test::FormDriver drive;
    drive.next([](TForm& f) {
        auto& v = static_cast<TfrmValoresPrueba&>(f);
        EXPECT_EQ(v.MISION, 2);
        EXPECT_EQ(v.Label31->text(), "M");
        EXPECT_EQ(v.xtopepa->text(), "SI");
        EXPECT_EQ(v.filledFor, "A11");
        EXPECT_EQ(v.Codigo->text(), "A11");
        EXPECT_EQ(v.Nombre->text(), "AGENCIA NORTE CENTRO");
    });
    e.form().ShowModal();
    EXPECT_FALSE(drive.pending());
    // The single instance, as every caller sees it; fields read back by name.
    EXPECT_EQ(&forms::form("TfrmValoresPrueba"), &e.form());
    EXPECT_EQ(forms::field(e.form(), "MISION").toInt(), 2);
    EXPECT_EQ(forms::field(e.form(), "Label31").toString(), "M");
    // A mode given as text converts to the declared type.
    forms::setField(e.form(), "MISION", "3");
    EXPECT_EQ(forms::field(e.form(), "MISION").toInt(), 3);
}

TEST_F(FormFields, WrongNamesAreErrorsOfTheProgram) {
    EXPECT_THROW(forms::valueEditor("TfrmNoRegistrado"), std::logic_error);
    EXPECT_THROW(forms::valueEditor("TfrmSinValores"), std::logic_error);
    EXPECT_THROW(forms::form("TfrmNoRegistrado"), std::logic_error);
    auto& f = forms::form("TfrmValoresPrueba");
    EXPECT_THROW(forms::setField(f, "Mision", "1"), std::logic_error);   // no such field
    EXPECT_THROW(forms::setField(f, "MISION", "uno"), std::logic_error);   // not a number
    EXPECT_THROW(forms::setField(f, "objectName", "x"), std::logic_error);   // not a caller's field
    EXPECT_THROW(forms::field(f, "op"), std::logic_error);
}

}  // namespace

#include "test_form_fields.moc"
