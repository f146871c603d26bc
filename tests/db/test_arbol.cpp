// The sub-bank tree as the console's statements read it: levels, membership at any depth, the agency
// lists, and the tree's upkeep when sub-banks are added, moved, renamed or deleted.
#include "tests/db/CoreFixture.h"

using namespace gvb::test;

namespace {

class Tree : public CoreDb {};

TEST_F(Tree, LevelsAndMembershipAtAnyDepth) {
    // 0001 > R1 > R11 > R111 > R1111; 0001 > R2 (parent written '0001'); R3 at level 1.
    EXPECT_EQ(consoleRows("SELECT codigo_ban, b_niv_rec(codigo_ban) as niv, esmirec(codigo_ban,'R1') as r1, "
                          "EsMiRec(codigo_ban,'r11') as r11, esmirec(codigo_ban,'0001') as cab, "
                          "esmirec(codigo_ban,'R1111') as hoja FROM datos_banca ORDER BY codigo_ban"),
              (Rows{{"0001", "0", "NO", "NO", "NO", "NO"},
                    {"R1", "1", "NO", "NO", "SI", "NO"},
                    {"R11", "2", "SI", "NO", "SI", "NO"},
                    {"R111", "3", "SI", "SI", "SI", "NO"},
                    {"R1111", "4", "SI", "SI", "SI", "NO"},
                    {"R2", "1", "NO", "NO", "SI", "NO"},
                    {"R3", "1", "NO", "NO", "SI", "NO"}}));
    EXPECT_EQ(consoleScalar("SELECT b_niv_rec(" + q("") + ") as xx"), "0");
    EXPECT_EQ(consoleScalar("SELECT b_niv_rec('NOEXISTE') as xx"), "0");
    EXPECT_EQ(consoleScalar("SELECT esmirec('NOEXISTE','0001')"), "NO");

    // The receiver tree of a sub-bank console, and the deepest level below a receiver.
    EXPECT_EQ(consoleRows("SELECT codigo_ban,nombre_ban,codigo_pad,b_niv_rec(codigo_ban) as niv,estado_ban as tado "
                          "from datos_banca where EsMiRec(codigo_ban," + q("R1") + ")=" + q("SI") +
                          " ORDER by tipo_ban,niv,codigo_ban"),
              (Rows{{"R11", "NORTE CENTRO", "R1", "2", "A"},
                    {"R111", "CENTRO UNO", "R11", "3", "A"},
                    {"R1111", "CENTRO UNO A", "R111", "4", "A"}}));
    EXPECT_EQ(consoleScalar("SELECT ifnull(MAX(b_niv_rec(codigo_ban)),b_niv_rec(" + q("R11") + ")) as yy FROM "
                            "datos_banca WHERE EsMiRec(codigo_ban," + q("R11") + ")=" + q("SI")),
              "4");
    EXPECT_EQ(consoleScalar("SELECT ifnull(MAX(b_niv_rec(codigo_ban)),b_niv_rec(" + q("R2") + ")) as yy FROM "
                            "datos_banca WHERE EsMiRec(codigo_ban," + q("R2") + ")=" + q("SI")),
              "1");
    // Ancestors of a sub-bank (the parent picker's statement), compared in lower case.
    EXPECT_EQ(consoleScalar("select GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) from datos_banca where esmirec(" +
                            q("R1111") + ",codigo_ban)=" + q("si")),
              "0001,R1,R11,R111");
    EXPECT_EQ(consoleScalar("SELECT max_rec as nivel from version"), "5");
}

TEST_F(Tree, AgenciesOfASubTree) {
    EXPECT_EQ(consoleRows("SELECT codigo_age, esmiag(codigo_age,'R1') as r1, esmiag(codigo_age,'R111') as r111, "
                          "EsMiAg(codigo_age,'r2') as r2, esmiag(codigo_age,'0001') as cab, cualbanca(codigo_age) as b, "
                          "CualBanca(codigo_age) as b2, cualnombre(codigo_age) as n FROM agencias_banca ORDER BY 1"),
              (Rows{{"A1", "SI", "NO", "NO", "SI", "R1", "R1", "AGENCIA UNO"},
                    {"A111", "SI", "SI", "NO", "SI", "R111", "R111", "AGENCIA CENTRO"},
                    {"A2", "NO", "NO", "SI", "SI", "R2", "R2", "AGENCIA SUR"}}));
    // Unknown codes; a sub-bank code where an agency goes answers by the tree, the code itself included.
    EXPECT_EQ(consoleRows("SELECT esmiag('NOAGE','R1'), esmiag('R11','R1'), esmiag('R1','R1'), esmiag('R2','R1'), "
                          "cualbanca('NOAGE'), cualnombre('NOAGE'), cualnombre_rec('NOREC'), cualnombre_rec('0001')"),
              (Rows{{"NO", "SI", "SI", "NO", "", "", "", "BANCA CENTRAL"}}));
    // Answers compare with the console's quoted literals whatever their case.
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) FROM agencias_banca WHERE Cualbanca(codigo_age)=" + q("r1") +
                            " AND cualnombre(codigo_age)=" + q("agencia uno") + " AND cualnombre_rec(codigo_ban)=" +
                            q("Norte") + " AND esmiag(codigo_age," + q("R1") + ")=" + q("si")),
              "1");
    // The sub-banks above an agency.
    EXPECT_EQ(consoleScalar("select GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) from datos_banca where esmiag(" +
                            q("A111") + ",codigo_ban)=" + q("SI")),
              "0001,R1,R11,R111");

    // ShwMisAge yields an "in (...)" list that is valid even for odd codes and for an empty sub-tree.
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('B''9', 'R1111', 'COMILLA')");
    EXPECT_EQ(consoleScalar("SELECT ShwMisAge(" + q("R11") + ") as Yeap"), "'A111','B\\'9'");
    const std::string inR1 = consoleScalar("SELECT ShwMisAge('R1') as Yeap");
    EXPECT_EQ(consoleScalar("select COUNT(*) from agencias_banca where 1=1 and codigo_age in (" + inR1 + ")"), "3");
    EXPECT_EQ(consoleScalar("SELECT ShwMisAge('0001') as Yeap"), "'A1','A111','A2','B\\'9'");
    const std::string none = consoleScalar("SELECT ShwMisAge('R3') as Yeap");
    EXPECT_EQ(consoleScalar("select COUNT(*) from agencias_banca where codigo_age in (" + none + ")"), "0");
}

TEST_F(Tree, FollowsMovesRenamesAndDeletions) {
    // Move R11 (with its two levels) under R2.
    exec("UPDATE datos_banca SET codigo_pad = 'R2' WHERE codigo_ban = 'R11'");
    EXPECT_EQ(consoleRows("SELECT esmirec('R1111','R1'), esmirec('R1111','R2'), b_niv_rec('R1111'), esmiag('A111','R2')"),
              (Rows{{"NO", "SI", "4", "SI"}}));
    // A parent inside its own sub-tree, or itself, is refused; nothing changes.
    for (const char* parent : {"R1111", "R11"}) {
        EXPECT_FALSE(db().admin().execute(std::string("UPDATE datos_banca SET codigo_pad = '") + parent +
                                          "' WHERE codigo_ban = 'R11'"));
        EXPECT_EQ(db().admin().lastError().sqlstate, "45000");
    }
    EXPECT_EQ(scalar("SELECT codigo_pad FROM datos_banca WHERE codigo_ban = 'R11'"), "R2");

    // A child written before its parent is linked when the parent arrives.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('N2', 'NIETO', 'N1')");
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('N1', 'HIJO', 'R1')");
    EXPECT_EQ(consoleRows("SELECT esmirec('N2','R1'), b_niv_rec('N2')"), (Rows{{"SI", "3"}}));
    // ... but a row may not arrive below its own waiting descendant.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('M2', 'ESPERA', 'M1')");
    EXPECT_FALSE(db().admin().execute("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('M1', 'X', 'M2')"));
    EXPECT_EQ(db().admin().lastError().sqlstate, "45000");

    // Deleting a sub-bank cuts its descendants off the branch above it.
    exec("DELETE FROM datos_banca WHERE codigo_ban = 'N1'");
    EXPECT_EQ(consoleRows("SELECT esmirec('N2','R1'), esmirec('N2','0001')"), (Rows{{"NO", "SI"}}));

    // A full rebuild gives the same ancestors as the triggers kept.
    const std::string before = scalar("SELECT GROUP_CONCAT(codigo, ancestro, dist ORDER BY codigo, ancestro) FROM arbol_rec");
    exec("CALL b_arbol_rehacer(NULL)");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo, ancestro, dist ORDER BY codigo, ancestro) FROM arbol_rec"), before);
}

}  // namespace
