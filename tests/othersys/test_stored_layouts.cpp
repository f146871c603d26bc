// The other systems' import layouts are settings every console reads (cargos_concepto.cargo_data),
// consoles of an earlier build too: a key is added beside the old ones, never renamed or removed.
// Every key a build has written is still written and read back, and a layout written before the
// optional keys existed still reads, each missing key taking its default.
#include "core/base/JsonText.h"
#include "core/base/StoredSettings.h"
#include "othersys/ImportPreview.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace gvb::othersys::preview {
namespace {

// Every key the setting declares (core/base/StoredSettings.h: every key any build has written) is
// written and read back; tests/db/test_stored_settings.cpp checks that nothing undeclared is written.
TEST(StoredLayouts, EveryKeyEverWrittenIsStillWrittenAndReadBack) {
    gvb::json::ConceptOptions o;
    o.filtros = QStringList{"Total", "Fecha"};
    o.xcol = QStringLiteral("2");
    o.NrocolBrutas = QStringLiteral("5");
    o.MontosCero = true;
    o.Pos_cod_2 = QStringLiteral("3");
    const QString written = gvb::json::conceptOptions(o);
    const QJsonObject j = QJsonDocument::fromJson(written.toUtf8()).object();
    EXPECT_EQ(j.size(), static_cast<qsizetype>(gvb::settings::kCargoData.keys.size())) << written.toStdString();
    for (const gvb::settings::Key& key : gvb::settings::kCargoData.keys)
        EXPECT_TRUE(j.contains(QString::fromUtf8(key.name.data(), static_cast<qsizetype>(key.name.size()))))
            << key.name << " in " << written.toStdString();

    const LayoutResult read = layoutOf({"3", written.toStdString(), {}});
    ASSERT_TRUE(read.layout) << read.problem;
    EXPECT_EQ(read.layout->filters, (std::vector<std::string>{"Total", "Fecha"}));
    EXPECT_EQ(read.layout->keyColumn, 2);
    EXPECT_EQ(read.layout->grossColumn, 5);
    EXPECT_TRUE(read.layout->zeroAmounts);
    EXPECT_EQ(read.layout->codeColumn, 3);
}

TEST(StoredLayouts, ALayoutWithoutTheOptionalKeysTakesTheirDefaults) {
    const LayoutResult read = layoutOf({"2", R"({"xcol":"1","NrocolBrutas":"4"})", {}});
    ASSERT_TRUE(read.layout) << read.problem;
    EXPECT_TRUE(read.layout->filters.empty());
    EXPECT_FALSE(read.layout->zeroAmounts);
    EXPECT_EQ(read.layout->codeColumn, 1);
    EXPECT_EQ(read.layout->grossColumn, 4);
}

}   // namespace
}   // namespace gvb::othersys::preview
