// The JSON documents of the network: every family's exact layout, values that would break a document
// written by hand (quotes, backslashes, line breaks, a value that tries to add a key) coming back
// unchanged, and stored documents of five characters or fewer reading as empty.
#include "core/base/JsonText.h"

#include <gtest/gtest.h>

using namespace gvb::json;

namespace {

// Texts compared as std::string, so a failure prints them.
std::string s(const QString& text) { return text.toStdString(); }

// A quote, a trailing backslash, CR/LF/tab, text that would close the string and add a "ban" or
// "estado" key if copied in unescaped, a control character and non-ASCII text.
const QStringList kHostile = {
    QStringLiteral("O\"Neil"),
    QStringLiteral("C:\\taquilla\\"),
    QStringLiteral("Calle 1\r\nLocal 2\tfondo"),
    QStringLiteral("x\",\"ban\":\"0001"),
    QStringLiteral("x\" , \"estado\" : \"99"),
    QString(QChar(0x01)) + QStringLiteral("ñandú €"),
};

// agencyData writes a fixed layout byte for byte, down to the double space after municipio.
// Numbers are unquoted, 5 March 2026 becomes "05/03/2026", an unset date becomes "", and flags
// become "1" or "0".
TEST(JsonText, AgencyDataLayoutIsByteExactForPlainValues) {
    AgencyData a;
    a.estado = "12";
    a.municipio = 140;
    a.parroquia = 1203;
    a.ciudad = "7";
    a.cedula = "V12345678";
    a.fecha_entrada = QDate(2026, 3, 5);
    a.anulados = "30";
    a.otros = true;
    a.por_polla = "10";
    EXPECT_EQ(agencyData(a).toStdString(),
              "{\"estado\" : \"12\", \"municipio\" : 140,  \"parroquia\" : 1203, \"ciudad\" : \"7\", "
              "\"cedula\" : \"V12345678\", \"fecha_entrada\" : \"05/03/2026\", \"fecha_salida\" : \"\", "
              "\"anulados\" : \"30\", \"otros\" : \"1\", \"por_polla\" : \"10\", \"pidecliente\" : \"0\" }");

    // Filling the remaining date and flag checks that the reader parses a real date and a "1" as
    // well.
    a.fecha_salida = QDate(2026, 12, 31);
    a.pidecliente = true;
    const auto back = readAgencyData(agencyData(a));
    ASSERT_TRUE(back);
    EXPECT_EQ(s(back->estado), "12");
    EXPECT_EQ(back->municipio, 140);
    EXPECT_EQ(back->parroquia, 1203);
    EXPECT_EQ(back->fecha_entrada, QDate(2026, 3, 5));
    EXPECT_EQ(back->fecha_salida, QDate(2026, 12, 31));
    EXPECT_TRUE(back->otros);
    EXPECT_TRUE(back->pidecliente);
}

TEST(JsonText, OtherFamiliesKeepTheirLayouts) {
    // groupDocument writes a compact layout with no spaces, and true becomes "1".
    EXPECT_EQ(groupDocument({"01", "COBRADO", true, "0001", "red", "TOK-1"}).toStdString(),
              "{\"grupo\":\"01\",\"descripcion\":\"COBRADO\",\"cobranza\":\"1\",\"ban\":\"0001\",\"usu\":\"red\","
              "\"tok\":\"TOK-1\"}");

    CollectorRequest c;
    c.usu = "red";
    c.ban = "0001";
    c.tok = "TOK-1";
    c.orden = "agregar";
    c.cobradorusu = "C9";
    c.clave = "k";
    c.nombre = "ANA";
    c.apellido = "PEREZ";
    c.direccion = "CALLE";
    c.telefono = "0414";
    c.estado = "A";
    c.moneda = "Bs";
    EXPECT_EQ(collectorRequest(c).toStdString(),
              "{\"usu\":\"red\", \"ban\":\"0001\", \"tok\":\"TOK-1\", \"orden\":\"agregar\", \"cobradorusu\":\"C9\", "
              "\"clave\":\"k\", \"nombre\":\"ANA\", \"apellido\":\"PEREZ\", \"direccion\":\"CALLE\", "
              "\"telefono\":\"0414\", \"estado\":\"A\", \"moneda\":\"Bs\"}");
    // The pop-up orders carry only their own keys, the device orders the device's code too.
    c.tok = "Token";
    // agregadisp writes only usu, ban, tok, orden, dispoid and cobradorusu, dropping the personal
    // fields set above.
    c.orden = "agregadisp";
    c.dispoid = "D-1";
    EXPECT_EQ(collectorRequest(c).toStdString(),
              "{\"usu\":\"red\", \"ban\":\"0001\", \"tok\":\"Token\", \"orden\":\"agregadisp\", \"dispoid\":\"D-1\", "
              "\"cobradorusu\":\"C9\"}");
    c.orden = "desbloquear";
    // desbloquear leaves dispoid out even though it is still set.
    EXPECT_EQ(collectorRequest(c).toStdString(),
              "{\"usu\":\"red\", \"ban\":\"0001\", \"tok\":\"Token\", \"orden\":\"desbloquear\", \"cobradorusu\":\"C9\"}");
    c.orden = "borrar todo";
    // An order outside the known ones throws instead of writing a document.
    EXPECT_THROW(collectorRequest(c), std::logic_error);
}

TEST(JsonText, ConsolidatedRequestsKeepTheirBlanks) {
    // Dates become yyyyMMdd integers, so 1 December 2026 is 20261201. For kPorCodigo, cual, ano
    // and mes are left out even when given, and the spacing around each colon is kept as shown.
    ConsolidatedRequest r{"Todos", QDate(2026, 12, 1), QDate(2026, 12, 14), 1, kPorCodigo, 0, 0, 0, "0001", "red", "TOK-1"};
    EXPECT_EQ(s(consolidatedRequest(r)),
              "{\"rec\" : \"Todos\", \"f1\" : 20261201,  \"f2\" : 20261214, \"nivrep\" : 1, \"tiprep\" :\"codigo\", "
              "\"ban\" :\"0001\", \"usu\" :\"red\", \"tok\" :\"TOK-1\" }");
    r.nivrep = 2;
    r.rec = "R1";
    EXPECT_EQ(s(consolidatedRequest(r)),
              "{\"rec\" : \"R1\", \"f1\" : 20261201,  \"f2\" : 20261214, \"nivrep\" : 2, \"tiprep\" :\"codigo\", "
              "\"ban\" :\"0001\", \"usu\" :\"red\", \"tok\" :\"TOK-1\" }");
    // Every other kind inserts cual, ano and mes after tiprep, with an extra space before them.
    for (const QString& kind : {kPorSistema, kPorAno, kPorMes}) {
        const ConsolidatedRequest k{"A1", QDate(2026, 1, 1), QDate(2026, 1, 1), 1, kind, 1, 2026, 3, "R11", "redr", "T"};
        EXPECT_EQ(s(consolidatedRequest(k)),
                  "{\"rec\" : \"A1\", \"f1\" : 20260101,  \"f2\" : 20260101, \"nivrep\" : 1, \"tiprep\" :\"" + s(kind) +
                      "\",  \"cual\":1, \"ano\":2026, \"mes\":3, \"ban\" :\"R11\", \"usu\" :\"redr\", \"tok\" :\"T\" }");
    }
}

TEST(JsonText, TypedValuesComeBackUnchangedAndAddNoKey) {
    // Each hostile value goes through four writers and back through Reader. When a neighbouring
    // key such as ban still reads its own value, the typed text did not turn into a key of its
    // own.
    for (const QString& v : kHostile) {
        SCOPED_TRACE(v.toStdString());
        // A group's description, a collector's address and an agency's identity number: each
        // value reads back as typed, and the keys around it keep theirs.
        const Reader g(groupDocument({"01", v, false, "R11", "redr", "TOK"}));
        ASSERT_TRUE(g.valid()) << g.error().toStdString();
        EXPECT_EQ(s(g.text("descripcion")), s(v));
        EXPECT_EQ(s(g.text("ban")), "R11");
        EXPECT_EQ(s(g.text("grupo")), "01");
        EXPECT_EQ(s(g.text("tok")), "TOK");

        CollectorRequest c;
        c.usu = "redr";
        c.ban = "R11";
        c.orden = "modificar";
        c.direccion = v;
        c.nombre = v;
        const Reader r(collectorRequest(c));
        ASSERT_TRUE(r.valid()) << r.error().toStdString();
        EXPECT_EQ(s(r.text("direccion")), s(v));
        EXPECT_EQ(s(r.text("nombre")), s(v));
        EXPECT_EQ(s(r.text("ban")), "R11");
        EXPECT_EQ(s(r.text("orden")), "modificar");

        AgencyData a;
        a.estado = "1";
        a.cedula = v;
        a.anulados = v;
        const auto back = readAgencyData(agencyData(a));
        ASSERT_TRUE(back);
        EXPECT_EQ(s(back->cedula), s(v));
        EXPECT_EQ(s(back->anulados), s(v));
        EXPECT_EQ(s(back->estado), "1");
        EXPECT_FALSE(back->otros);

        const Reader v2(consolidatedRequest({v, QDate(2026, 1, 2), QDate(2026, 1, 3), 1, kPorMes, 1, 2026, 1, "R1", v, v}));
        ASSERT_TRUE(v2.valid()) << v2.error().toStdString();
        EXPECT_EQ(s(v2.text("rec")), s(v));
        EXPECT_EQ(s(v2.text("usu")), s(v));
        EXPECT_EQ(s(v2.text("ban")), "R1");
        EXPECT_EQ(v2.integer("mes"), 1);
    }
    // Keys are escaped like values.
    const Reader k(Writer(kCompact).text("a\"b", "1").text("c", "2").document());
    EXPECT_EQ(s(k.text("a\"b")), "1");
    EXPECT_EQ(s(k.text("c")), "2");
}

TEST(JsonText, ShortStoredDocumentsReadAsEmpty) {
    // Each of these stored texts is five characters or fewer. Each counts as empty, is not valid,
    // reads "" for any key and gives no agency data.
    for (const char* stored : {"", "{}", "null", "{ }  ", "{\"a\"}"}) {
        SCOPED_TRACE(stored);
        const Reader r(QString::fromUtf8(stored));
        EXPECT_TRUE(r.empty());
        EXPECT_FALSE(r.valid());
        EXPECT_EQ(s(r.text("a")), "");
        EXPECT_FALSE(readAgencyData(QString::fromUtf8(stored)));
    }
    // Six characters are a document; one that does not parse says so and reads nothing.
    const Reader six("{\"a\":1}");
    EXPECT_FALSE(six.empty());
    EXPECT_TRUE(six.valid());
    EXPECT_EQ(six.integer("a"), 1);
    // A stray quote makes a text that is not empty but fails to parse. It reports an error and
    // reads nothing.
    const Reader broken("{\"cedula\" : \"V1\"\" }");
    EXPECT_FALSE(broken.empty());
    EXPECT_FALSE(broken.valid());
    EXPECT_FALSE(broken.error().isEmpty());
    EXPECT_EQ(s(broken.text("cedula")), "");
    // Missing keys read as the editor's defaults: no Polla, Polla percentage "0", no ids.
    const auto partial = readAgencyData("{\"estado\" : \"3\"}");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->municipio, -1);
    EXPECT_EQ(s(partial->por_polla), "0");
    EXPECT_FALSE(partial->fecha_entrada.isValid());
}

}  // namespace
