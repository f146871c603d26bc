// The animal-lottery tables: loading lotteries and animals from the database, where each animal
// lands, and the labels built from them.
#include "core/base/Data.h"
#include "tests/data/Notices.h"
#include "tests/support/TestDb.h"

#include <memory>

using gvb::test::DbTest;

namespace {

class AnimalTables : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        // Number lotteries are not animal lotteries; "DA" keeps its zero animal in slot 100.
        exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg) VALUES "
             "('TRIPLE A', 'TRA', 'SI', '001000001'), ('TERMINAL', 'TER', 'NO', ''), ('CUATRO', 'C4D', 'PE', ''), "
             "('LOTTO 1', 'LT1', '1A', '00100000'), ('GUACHARO', 'GUA', 'DA', '001000001'), "
             "('PAREJAS', 'PAR', 'FA', '001')");
        // Rows in no particular order; sign 1 has no "00" animal and a zero inserted last.
        exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES "
             "('1', '2', 'Toro', ''), ('1', '1', 'Carnero', ''), ('1', '36', 'Culebra', ''), ('1', '0', 'Delfin', ''), "
             "('D', '0', 'Ballena', ''), ('D', '00', 'Delfin', ''), ('D', '90', 'Pavo', ''), ('D', '5', 'Leon', ''), "
             "('F', '0', 'Delfin', 'Ballena'), ('F', '12', 'Caballo', 'Burro'), ('F', '3', 'Ciempies', 'Alacran'), "
             "('F', '7', '', 'Perico'), "
             "('2', '150', 'Fuera', ''), ('0', '1', 'Sin tabla', ''), ('G', '1', 'No hex', ''), ('2', 'x', 'Raro', '')");
        data->ElAnimal();
    }
    std::unique_ptr<TfrmData> data;
};

TEST_F(AnimalTables, LotteryArrayHoldsOnlyAnimalLotteries) {
    ASSERT_EQ(data->ArregloLoterias.size(), 3u);
    QStringList codes;
    for (const auto& r : data->ArregloLoterias) codes << r.codigo_lot + "|" + r.signo + "|" + r.lote_cfg;
    codes.sort();
    EXPECT_EQ(codes, QStringList({"GUACHARO|D|001000001", "LOTTO 1|1|00100000", "PAREJAS|F|001"}));
    EXPECT_TRUE(data->ObtenerLoteCfgDesdeArreglo("D"));
    EXPECT_FALSE(data->ObtenerLoteCfgDesdeArreglo("1"));   // eight characters only
    EXPECT_FALSE(data->ObtenerLoteCfgDesdeArreglo("S"));   // a number lottery is not in the array
    TfrmData empty;
    EXPECT_FALSE(empty.ObtenerLoteCfgDesdeArreglo("D"));
}

TEST_F(AnimalTables, EachAnimalLandsOnItsOwnNumber) {
    EXPECT_EQ(data->animal[1][90], "Delfin");    // zero, no zero-slot flag
    EXPECT_EQ(data->animal[1][1], "Carnero");    // no "00" in this table: animal 1 still in slot 1
    EXPECT_EQ(data->animal[1][2], "Toro");
    EXPECT_EQ(data->animal[1][36], "Culebra");
    EXPECT_EQ(data->animal[1][0], "");
    EXPECT_EQ(data->animal[13][100], "Ballena");   // zero of a zero-slot lottery
    EXPECT_EQ(data->animal[13][0], "Delfin");      // "00"
    EXPECT_EQ(data->animal[13][90], "Pavo");
    EXPECT_EQ(data->animal[13][5], "Leon");
    EXPECT_EQ(data->animal[15][90], "Delfin*Ballena");   // sign F: two names, zero always in 90
    EXPECT_EQ(data->animal[15][12], "Caballo*Burro");
    // Rows outside the table (number 150, sign 0, sign "G", number "x") were skipped.
    for (int s = 1; s <= 15; ++s)
        for (int n = 0; n <= 101; ++n)
            if (data->animal[s][n] == "Fuera" || data->animal[s][n] == "Sin tabla" || data->animal[s][n] == "No hex" ||
                data->animal[s][n] == "Raro")
                ADD_FAILURE() << s << "," << n;
}

TEST_F(AnimalTables, Labels) {
    gvb::test::NoticeRecorder rec;
    // valida4: number lotteries, zero-slot lotteries and the others.
    EXPECT_EQ(data->valida4("123", "ARI", "S"), "123*ARI");
    EXPECT_EQ(data->valida4("Z0", "", "D"), "0*Ballena");
    EXPECT_EQ(data->valida4("90", "", "D"), "90*Pavo");
    EXPECT_EQ(data->valida4("5", "", "D"), "5*Leon");
    EXPECT_EQ(data->valida4("90", "", "1"), "0*Delfin");
    EXPECT_EQ(data->valida4("02", "", "1"), "02*Toro");
    EXPECT_EQ(data->valida4("Z0", "", "1"), "0*");    // a stored zero slot reads as such on any lottery
    EXPECT_EQ(data->valida4("7", "", "1"), "7*");    // one character: no name
    EXPECT_EQ(data->valida4("99", "", "1"), "99*");  // no such animal
    EXPECT_THROW(data->valida4("", "", "D"), gvb::ConversionError);
    EXPECT_TRUE(rec.events.empty());

    // valida2: "0" reads slot 100 whatever the lottery's flag.
    EXPECT_EQ(data->valida2("0", "D"), "0*Ballena");
    EXPECT_EQ(data->valida2("36", "1"), "36*Culebra");
    EXPECT_EQ(data->valida2("0", "1"), "");
    EXPECT_EQ(data->valida2("5", "10"), "");   // sign 16: no such table
    EXPECT_EQ(rec.texts(), QStringList(2, "No Existe....Animal"));
    EXPECT_THROW(data->valida2("5", "x"), gvb::ConversionError);

    rec.clear();
    EXPECT_EQ(data->valida5("1203"), "Caba/Alac");
    EXPECT_EQ(data->valida5("9012"), "Delf/Burr");
    EXPECT_EQ(data->valida5("1244"), "");   // second animal missing
    EXPECT_EQ(data->valida5("0712"), "");   // first name empty
    EXPECT_EQ(rec.texts(), QStringList(2, "No Existe....Animal"));
    EXPECT_THROW(data->valida5("12"), gvb::ConversionError);
}

TEST(AnimalTexts, CambioNroAndArmopleta) {
    for (const char* s : {"90", "0", "00", "15", ""}) {
        EXPECT_EQ(TfrmData::cambio_nro(TfrmData::cambio_nro(s)), s);
    }
    EXPECT_EQ(TfrmData::cambio_nro("90"), "0");
    EXPECT_EQ(TfrmData::cambio_nro("0"), "90");
    EXPECT_EQ(TfrmData::armopleta("T1213"), "*12*13*");
    EXPECT_EQ(TfrmData::armopleta("C010290"), "*01*02*0*");
    EXPECT_EQ(TfrmData::armopleta("T"), "*");
    EXPECT_THROW(TfrmData::armopleta("T123"), gvb::ConversionError);
}

}  // namespace
