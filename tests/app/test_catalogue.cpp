// The form catalogue against the forms that exist: every class the main menu opens and every name
// of the start-up's and the factory's lists is a registered form or still to be built, and every
// field a menu entry sets exists, with the right type, on its form. Broken tables show the check
// failing; the start-up names what it could not create.
#include "app/Forms.h"
#include "core/FormCatalogue.h"
#include "core/Menu.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Style.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using gvb::menu::Field;
using gvb::menu::Item;

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        registry().clear();
        registerAllForms();
    }
    void TearDown() override { registry().clear(); }
    static gvb::ui::FormRegistry& registry() { return gvb::ui::FormRegistry::instance(); }
    static QString joined(const QStringList& l) { return l.join(QLatin1Char('\n')); }
};

TEST_F(Catalogue, MenuTargetsListsAndFieldsMatchTheRegisteredForms) {
    const QStringList problems = gvb::forms::check(gvb::menu::items());
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

TEST_F(Catalogue, TheStartUpCreatesItsFormsWithNothingToReport) {
    gvb::ui::DialogRecorder boxes;
    EXPECT_TRUE(gvb::forms::createAtStart().isEmpty());
    EXPECT_TRUE(boxes.events.empty()) << boxes.last().toStdString();
    EXPECT_NE(registry().existing(QStringLiteral("TfrmIniciar")), nullptr);
}

Item entrySetting(const QString& target, const QString& control, Field::Kind kind) {
    Item i;
    i.parent = QStringLiteral("C&onfiguración");
    i.caption = QStringLiteral("Prueba");
    i.target = target;
    Field f{control, kind, [] { return QString(); }, [] { return QDate(2024, 1, 1); }};
    i.fields.push_back(f);
    return i;
}

TEST_F(Catalogue, ABrokenTableIsCaught) {
    // A registered form whose controls are known: the bank users' list.
    const QString users = QStringLiteral("TfrmUsuba");
    ASSERT_TRUE(registry().openable(users));
    struct Case {
        const char* name;
        Item extra;
        const char* expected;   // a part of the one problem reported
    } cases[] = {
        {"an entry sets a control the form lacks", entrySetting(users, "noexiste", Field::Text),
         "no tiene el campo noexiste"},
        {"an entry sets a date on a button", entrySetting(users, "cmdCerrar", Field::Date), "no es una fecha"},
        {"an entry sets a text on the grid", entrySetting(users, "Lista", Field::Text), "no lleva texto"},
        {"an entry opens a class nobody registered or plans", entrySetting("TfrmInventado", "marca", Field::Text),
         "TfrmInventado (C&onfiguración > Prueba): ni registrado ni por construir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = gvb::menu::items();
        items.push_back(c.extra);
        const QStringList problems = gvb::forms::check(items);
        ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
        EXPECT_TRUE(problems.first().contains(QString::fromUtf8(c.expected))) << problems.first().toStdString();
    }
}

TEST_F(Catalogue, AFormBuiltButStillListedAsToBeBuiltIsCaught) {
    const QString planned = gvb::forms::toBeBuilt().first();
    registry().add(planned, [] { return static_cast<QObject*>(new TForm()); });
    const QStringList problems = gvb::forms::check(gvb::menu::items());
    ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
    EXPECT_TRUE(problems.first().startsWith(planned + QStringLiteral(": ya existe"))) << problems.first().toStdString();
}

TEST_F(Catalogue, TheStartUpNamesWhatItCouldNotCreate) {
    gvb::ui::DialogRecorder boxes;
    registry().clear();
    // Stand-ins for the start list's built forms, but one that fails to build and the start-up
    // form itself missing from the registrations; the planned ones are simply absent.
    for (const QString& n : gvb::forms::startForms())
        if (!gvb::forms::toBeBuilt().contains(n) && n != QStringLiteral("TfrmIniciar"))
            registry().add(n, [] { return static_cast<QObject*>(new QObject()); });
    registry().add(QStringLiteral("TfrmNo_conexion"),
                   []() -> QObject* { throw std::runtime_error("sin pantalla"); });
    const QStringList reported = gvb::forms::createAtStart();
    EXPECT_EQ(reported, (QStringList{"TfrmNo_conexion: sin pantalla", "TfrmIniciar: no es un formulario registrado"}));
    ASSERT_EQ(boxes.count(gvb::ui::DialogEvent::Error), 1);
    EXPECT_TRUE(boxes.last().contains("TfrmNo_conexion: sin pantalla")) << boxes.last().toStdString();
    EXPECT_FALSE(boxes.last().contains("TfrmAgencia"));   // still to be built: nothing to report
    EXPECT_NE(registry().existing(QStringLiteral("TfrmData")), nullptr);
}

}  // namespace

namespace {

// Every form the console can open, shown the way it opens (without a signed-in data module, so its
// loading stops where it needs one): none is smaller than its contents ask, none cuts its title, and
// each grid shows all its columns unless the form already takes the screen's whole width.
TEST_F(Catalogue, NoFormOpensSmallerThanItsContents) {
    gvb::ui::DialogRecorder boxes;   // the loads that stop without a data module say so here
    QStringList small, narrow;
    for (const QString& name : registry().registered()) {
        if (!registry().openable(name)) continue;
        auto* form = qobject_cast<TForm*>(registry().get(name));
        if (!form || form->isVisible()) continue;
        form->show();
        const QSize want = form->contentsSize();
        if (!(form->windowState() & Qt::WindowMaximized) &&
            (form->width() < want.width() || form->height() < want.height()))
            small << QStringLiteral("%1 %2x%3, its contents %4x%5")
                         .arg(name).arg(form->width()).arg(form->height()).arg(want.width()).arg(want.height());
        const int screen = form->screen()->availableGeometry().width();
        for (auto* grid : form->findChildren<gvb::ui::Grid*>()) {
            if (!grid->isVisibleTo(form) || form->width() >= screen) continue;
            const int columns = grid->horizontalHeader()->length();
            if (grid->viewport()->width() < columns)
                narrow << QStringLiteral("%1 %2: %3 of %4 px").arg(name, grid->objectName()).arg(grid->viewport()->width()).arg(columns);
        }
        form->hide();
    }
    EXPECT_TRUE(small.isEmpty()) << joined(small).toStdString();
    EXPECT_TRUE(narrow.isEmpty()) << joined(narrow).toStdString();
}

}  // namespace

namespace {

// Every coloured text of every form goes through the readable-colour helpers (textReadable and the
// others of platform/Style.h), never through a style sheet's "color:", which knows nothing of the fill
// behind it; and every text given a colour of its own reads on its fill (at least 4.5:1) in the
// console's dark look.
TEST_F(Catalogue, EveryColouredTextReadsOnItsFill) {
    gvb::ui::DialogRecorder boxes;
    ASSERT_TRUE(gvb::ui::applyStyle(gvb::ui::kMetroBlack));
    const auto restore = qScopeGuard([] { gvb::ui::applyStyle(QStringLiteral("Fusion")); });
    const QRegularExpression textColour(QStringLiteral("(^|[;{\\s])color\\s*:"));
    QStringList sheets, faint;
    for (const QString& name : registry().registered()) {
        if (!registry().openable(name)) continue;
        auto* form = qobject_cast<TForm*>(registry().get(name));
        if (!form) continue;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (textColour.match(w->styleSheet()).hasMatch())
                sheets << QStringLiteral("%1 %2: %3").arg(name, w->objectName(), w->styleSheet());
            const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
            const auto* label = qobject_cast<QLabel*>(w);
            // A swatch (a label with no text, only a fill) has nothing to read.
            if (!w->testAttribute(Qt::WA_SetPalette) || !(button || label) || (label && label->text().isEmpty())) continue;
            const QPalette p = w->palette();
            const QColor text = p.color(button ? QPalette::ButtonText : QPalette::WindowText);
            const QColor fill = p.color(button ? QPalette::Button : QPalette::Window);
            if (gvb::ui::contrastRatio(text, fill) < gvb::ui::kReadableContrast)
                faint << QStringLiteral("%1 %2: %3 on %4").arg(name, w->objectName(), text.name(), fill.name());
        }
    }
    EXPECT_TRUE(sheets.isEmpty()) << joined(sheets).toStdString();
    EXPECT_TRUE(faint.isEmpty()) << joined(faint).toStdString();
}

}   // namespace
