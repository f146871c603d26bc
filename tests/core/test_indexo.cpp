// The form factory: it creates each registered form of its list once, in the list's order, leaves
// alone the forms that exist already and the classes nobody registered, survives a form that fails
// to build (and says which), and closes itself in every case.
#include "core/Indexo.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        registry().clear();
        gvb::ui::registerForm<TfrmIndexo>("TfrmIndexo", frmIndexo);
    }
    void TearDown() override { registry().clear(); }
    static gvb::ui::FormRegistry& registry() { return gvb::ui::FormRegistry::instance(); }
    static void plain(const char* name) {
        registry().add(name, [] { return static_cast<QObject*>(new TForm()); });
    }
    // Shows the factory as the menu does and lets it run; false when it did not close by itself.
    static bool run() {
        auto* f = static_cast<TfrmIndexo*>(registry().create("TfrmIndexo"));
        bool stuck = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, f, [&] {
            stuck = true;
            f->setModalResult(gvb::ui::mrAbort);
        });
        guard.start(5000);
        f->ShowModal();
        return !stuck && !f->isVisible();
    }
};

TEST_F(Factory, CreatesEachRegisteredFormOnceInOrderAndSurvivesOneThatFails) {
    // Registered in another order than the factory's list; TfrmMoroso is not the factory's.
    for (const char* n : {"TfrmEjePre", "TfrmNiveles", "TfrmAStyle", "TfrmBuscoAge", "TfrmMoroso"}) plain(n);
    registry().add("TfrmDiro", []() -> QObject* { throw std::runtime_error("sin carpeta de trabajo"); });
    QObject* existing = registry().get("TfrmBuscoAge");
    gvb::ui::DialogRecorder boxes;

    auto* f = static_cast<TfrmIndexo*>(registry().create("TfrmIndexo"));
    EXPECT_EQ(f->Caption(), ".:: Creacion de Temporales ::.");
    EXPECT_EQ(f->Panel2->text(), "Ordenando Archivos...Espere un Momento...");
    ASSERT_TRUE(run());

    EXPECT_EQ(registry().created(),
              QStringList({"TfrmBuscoAge", "TfrmIndexo", "TfrmAStyle", "TfrmNiveles", "TfrmEjePre"}));
    EXPECT_EQ(registry().get("TfrmBuscoAge"), existing);
    ASSERT_EQ(frmIndexo->failures(), QStringList{"TfrmDiro: sin carpeta de trabajo"});
    EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Error), 1);
    EXPECT_TRUE(boxes.last().contains("TfrmDiro: sin carpeta de trabajo")) << boxes.last().toStdString();

    // A second run builds only what is still missing.
    registry().add("TfrmDiro", [] { return static_cast<QObject*>(new TForm()); });
    QObject* niveles = registry().existing("TfrmNiveles");
    boxes.clear();
    ASSERT_TRUE(run());
    EXPECT_EQ(registry().existing("TfrmNiveles"), niveles);
    EXPECT_TRUE(registry().existing("TfrmDiro"));
    EXPECT_TRUE(frmIndexo->failures().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
