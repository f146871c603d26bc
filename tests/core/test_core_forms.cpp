// The core's forms are registered under their class names and their globals follow the instance.
#include "core/CoreForms.h"
#include "core/abarra.h"
#include "platform/FormRegistry.h"

#include <gtest/gtest.h>

TEST(CoreForms, RegisteredFormsSetTheirGlobals) {
    registerCoreForms();
    auto& r = gvb::ui::FormRegistry::instance();
    ASSERT_TRUE(r.has("TfrmAbarra"));
    QObject* made = r.get("TfrmAbarra");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, frmAbarra);
    EXPECT_EQ(r.get("TfrmAbarra"), made);   // one instance for the whole run
    r.destroyAll();
    EXPECT_EQ(frmAbarra, nullptr);          // no global is left pointing at a deleted form
}

TEST(CoreForms, FormsWithoutTheirScreenAreNotOpenable) {
    registerCoreForms();
    auto& r = gvb::ui::FormRegistry::instance();
    EXPECT_TRUE(r.openable("TfrmAbarra"));
    EXPECT_FALSE(r.openable("TfrmNoSuchForm"));
}
