// The other systems' import layouts are settings every console reads (cargos_concepto.cargo_data),
// consoles of an earlier build too: a key is added beside the old ones, never renamed or removed.
// Every key a build has written is still written and read back, and a layout written before the
// optional keys existed still reads, each missing key taking its default.
#include "core/base/JsonText.h"
#include "othersys/ImportPreview.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace gvb::othersys::preview {
namespace {

// Every key of the layouts' JSON that any build has written. A new setting adds its key here; none
// leaves this list.
const char* const kKeysEverWritten[] = {"filtros", "xcol", "NrocolBrutas", "MontosCero", "Pos_cod_2"};

TEST(StoredLayouts, EveryKeyEverWrittenIsStillWrittenAndReadBack) {
    gvb::json::ConceptOptions o;
    o.filtros = QStringList{"Total", "Fecha"};
    o.xcol = QStringLiteral("2");
    o.NrocolBrutas = QStringLiteral("5");
    o.MontosCero = true;
    o.Pos_cod_2 = QStringLiteral("3");
    const QString written = gvb::json::conceptOptions(o);
    const QJsonObject j = QJsonDocument::fromJson(written.toUtf8()).object();
    for (const char* key : kKeysEverWritten)
        EXPECT_TRUE(j.contains(QLatin1String(key))) << key << " in " << written.toStdString();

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
