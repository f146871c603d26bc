/*
 * Fills an empty database with a simulated bank network in one transaction. It first checks that
 * no agencies, lotteries or sub-banks exist and that the requested depth fits version.max_rec. It
 * then builds INSERT statements for the head bank, sub-banks, zones, groups, agencies with their
 * users, password and devices, the lottery catalogue, the animal tables and every agency's values
 * per lottery. These go through Link::transaction, and the results are reported in NetworkSize.
 * The random choices come from an Rng seeded with the seed option mixed with the text "red".
 */
#include "bench/sim/Network.h"

#include "bench/sim/Random.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

namespace gvb::sim {

namespace {

// Formats one integer into a 32-byte buffer; longer output is cut short by snprintf.
std::string fmt(const char* pattern, int n) {
    char b[32];
    std::snprintf(b, sizeof b, pattern, n);
    return b;
}

// Minutes since midnight as a time: 570 gives "09:30:00".
std::string hhmm(int minutes) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:00", minutes / 60, minutes % 60);
    return b;
}

struct LotteryRow {
    std::string code, signo, cfg, product;
};

// The kinds every catalogue holds; extra lotteries repeat the common kinds.
std::vector<LotteryRow> lotteryRows(int n) {
    // The twelve fixed kinds are always returned, even when n is smaller. From index 12 on, the
    // extras cycle through four kinds: i = 12 takes extra[0] and is named "SORTEO 013".
    std::vector<LotteryRow> s = {
        {"TRIPLE A", "SI", "00100000", "ZODIACALES"},   {"TRIPLE B", "NO", "001", "TRIPLES"},
        {"TRIPLE C", "NO", "001", "TRIPLES"},           {"SIGNO CA", "SI", "00100001", "ZODIACALES"},
        {"CUATRO CIFRAS", "PE", "001", "CUATRO CIFRAS"}, {"LOTTO", "1A", "001", "ANIMALITOS"},
        {"LOTTO RAPIDO 1", "1A", "001", "RAPIDO"},      {"LOTTO RAPIDO 2", "1A", "001", "RAPIDO"},
        {"GUACHARO", "DA", "001000001", "ANIMALITOS"},  {"ESPECIAL", "EA", "001", "ANIMALITOS"},
        {"PAREJAS", "FA", "001", "PAREJAS"},            {"Mega Lotto", "1A", "001", "MEGA"},
    };
    const LotteryRow extra[] = {{"", "NO", "001", "TRIPLES"}, {"", "2A", "001", "ANIMALITOS"},
                                 {"", "SI", "00100000", "ZODIACALES"}, {"", "1A", "001", "ANIMALITOS"}};
    for (int i = static_cast<int>(s.size()); i < n; ++i) {
        LotteryRow e = extra[i % 4];
        e.code = fmt("SORTEO %03d", i + 1);
        s.push_back(e);
    }
    return s;
}

}  // namespace

std::string NetworkSize::json() const {
    nlohmann::ordered_json j;
    j["modo"] = "red";
    j["receptores"] = subBanks;
    j["agencias"] = agencies;
    j["loterias"] = lotteries;
    j["usuarios"] = users;
    j["equipos"] = devices;
    return j.dump();
}

std::string generateNetwork(Link& admin, const Options& o, NetworkSize& made) {
    bool ok = false;
    // held adds agencies, lotteries and every sub-bank other than the head bank '0001'; anything
    // but "0" stops the run.
    const std::string held = admin.value(
        "SELECT (SELECT COUNT(*) FROM agencias_banca) + (SELECT COUNT(*) FROM loterias_banca2) + "
        "(SELECT COUNT(*) FROM datos_banca WHERE codigo_ban <> '0001')",
        &ok);
    if (!ok) return "cannot read the database: " + admin.lastError().message;
    if (held != "0") return "the database already holds sub-banks, agencies or lotteries: the network is made on an empty one";
    // MAX over no rows is NULL, so a missing version row allows a depth of 5.
    const std::string maxRec = admin.value("SELECT IFNULL(MAX(max_rec), 5) FROM version", &ok);
    if (!ok) return "cannot read the version row: " + admin.lastError().message;
    if (o.depth > std::atoi(maxRec.c_str()))
        return "--profundidad " + std::to_string(o.depth) + " is deeper than the bank allows (version.max_rec " + maxRec + ")";

    Rng rng(mix(o.seed, hashText("red")));
    std::vector<std::string> st;
    // The head bank row is kept as it is if '0001' already exists, because the update sets the key
    // to itself.
    st.push_back("INSERT INTO datos_banca (codigo_ban, nombre_ban, direccion_ban, telefono_ban, codigo_pad, estado_ban, "
                 "tipo_ban, porcentaje_1_ban, porcentaje_2_ban, encargado_ban) VALUES ('0001', 'BANCA SIMULADA', "
                 "'Av. Principal 1', '0212-5550000', '', 'A', 'A', '0', '2', '100000000010') "
                 "ON DUPLICATE KEY UPDATE codigo_ban = codigo_ban");

    // The sub-banks: one chain down to the depth asked, the others below any sub-bank above it.
    std::vector<std::string> codes;
    std::vector<int> levels;
    std::string rows;
    // Index 0 is level 1 with no parent, and indices 1 to depth-1 each hang under the previous
    // one. With depth 3, S0001 is level 1, S0002 is level 2 and S0003 is level 3. From S0004 on, a
    // parent is drawn among the codes above the deepest level, unless rng.below(3) answers 0,
    // which leaves it at level 1.
    for (int i = 0; i < o.subBanks; ++i) {
        std::string parent;
        int level = 1;
        if (i > 0 && i < o.depth) {
            parent = codes.back();
            level = i + 1;
        } else if (i >= o.depth) {
            std::vector<std::size_t> can;
            for (std::size_t k = 0; k < codes.size(); ++k)
                if (levels[k] < o.depth) can.push_back(k);
            if (!can.empty() && rng.below(3) != 0) {
                const std::size_t p = can[rng.below(can.size())];
                parent = codes[p];
                level = levels[p] + 1;
            }
        }
        const std::string code = fmt("S%04d", i + 1);
        codes.push_back(code);
        levels.push_back(level);
        // The level goes into porcentaje_1_ban and i % 4 into porcentaje_2_ban; the head bank's
        // own row uses '0' and '2'.
        rows += std::string(rows.empty() ? "" : ",") + "('" + code + "', 'RECEPTORIA " + code.substr(1) +
                "', 'Calle " + std::to_string(i + 1) + "', '0212-555" + fmt("%04d", i + 1) + "', '" + parent +
                "', 'A', 'B', '" + std::to_string(level) + "', '" + std::to_string(i % 4) + "', '100000000000')";
    }
    st.push_back("INSERT INTO datos_banca (codigo_ban, nombre_ban, direccion_ban, telefono_ban, codigo_pad, estado_ban, "
                 "tipo_ban, porcentaje_1_ban, porcentaje_2_ban, encargado_ban) VALUES " + rows);
    st.push_back("INSERT IGNORE INTO b_zonas (cod_zona, nom_zona) VALUES ('Z1', 'ZONA NORTE'), ('Z2', 'ZONA CENTRO'), "
                 "('Z3', 'ZONA SUR')");
    // Group G3 belongs to the first sub-bank, or to the head bank when there are none.
    st.push_back("INSERT IGNORE INTO grupos_agencias (grupo, descripcion, banca, grupo_data) VALUES "
                 "('G1', 'GRUPO UNO', '0001', '{\"cobranza\":\"1\"}'), ('G2', 'GRUPO DOS', '0001', "
                 "'{\"cobranza\":\"0\"}'), ('G3', 'GRUPO TRES', '" + (codes.empty() ? std::string("0001") : codes[0]) +
                 "', '{\"cobranza\":\"0\"}')");

    // Agencies, with their users and devices.
    std::string ag, us, keys, pcs, maqs, apps;
    // Appends one row to a VALUES list, putting a comma before every row but the first.
    auto add = [](std::string& to, const std::string& row) { to += (to.empty() ? "" : ",") + row; };
    for (int i = 0; i < o.agencies; ++i) {
        const std::string code = fmt("A%05d", i + 1);
        // The head bank owns no agency directly: its own points of sale hang from a sub-bank.
        const std::string owner = codes.empty() ? "0001" : codes[static_cast<std::size_t>(i) % codes.size()];
        const char* groups[] = {"/G1/", "/G2/", "/G1/G2/", "/G3/", ""};
        // Agencies with i % 25 == 24 are made with state 'D'. The group patterns cycle every five
        // agencies and the zones every three.
        add(ag, "('" + code + "', '" + owner + "', 'AGENCIA " + code.substr(1) + "', 'Calle " + std::to_string(i + 1) +
                    "', '0414-555" + fmt("%04d", i + 1) + "', '" + (i % 25 == 24 ? "D" : "A") + "', '" + groups[i % 5] +
                    "', 'Z" + std::to_string(1 + i % 3) + "', 50000)");
        // Every third agency, starting at i = 0, gets two users: A00001 gets tq00001a and
        // tq00001b.
        const int users = 1 + (i % 3 == 0);
        for (int u = 0; u < users; ++u) {
            const std::string user = "tq" + code.substr(1) + static_cast<char>('a' + u);
            add(us, "('" + code + "', '" + user + "', 'TAQUILLA " + code.substr(1) + "', 'A')");
            // The key rows refer to @sim_clave, so its SET must run before the key insert, on the
            // same connection.
            add(keys, "('" + code + "', '" + user + "', @sim_clave)");
            ++made.users;
        }
        add(pcs, "('PC-" + code + "', '" + code + "')");
        ++made.devices;
        // Each agency has one PC. A machine is added when i % 3 == 1, a phone when i % 4 == 2 and
        // a tablet when i % 5 == 3; each one adds to made.devices.
        if (i % 3 == 1) { add(maqs, "('MQ-" + code + "', '" + code + "', 'A')"); ++made.devices; }
        if (i % 4 == 2) { add(apps, "('CE-" + code + "', 'Celular', '" + code + "')"); ++made.devices; }
        if (i % 5 == 3) { add(apps, "('TB-" + code + "', 'Tablet', '" + code + "')"); ++made.devices; }
    }
    st.push_back("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, direccion_age, telefono_age, estado_age, "
                 "grupo, zona, max_deuda) VALUES " + ag);
    st.push_back("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user, estado_age) VALUES " + us);
    // The terminal users' password is random and known to nobody (the simulator signs no one in); the
    // server's hash is slow by design, so it is made once.
    st.push_back("SET @sim_clave = b_clave_hash(HEX(RANDOM_BYTES(12)))");
    st.push_back("INSERT INTO usuarios_agencia_claves (codigo_age, usuario_age, clave) VALUES " + keys);
    st.push_back("INSERT INTO seriales_age (codigo, cod_agencia) VALUES " + pcs);
    // Empty lists are left out because an INSERT with no VALUES would not parse and would fail the
    // whole transaction.
    if (!maqs.empty()) st.push_back("INSERT INTO seriales_maq (serial, cod_agencia, estado) VALUES " + maqs);
    if (!apps.empty()) st.push_back("INSERT INTO seriales_app (imei, quien, cod_agencia) VALUES " + apps);

    // The catalogue: closing hours spread from 09:00 to 20:30; the lotteries past the first twelve
    // play Monday to Saturday.
    const auto plan = lotteryRows(o.lotteries);
    std::string cols = "codigo_lot, id, signo_lot, lote_cfg, estado_lot, fecha_lot";
    for (int d = 1; d <= 7; ++d) cols += ", hora_lot" + std::to_string(d) + ", tope_tri" + std::to_string(d) + ", tope_ter" + std::to_string(d);
    cols += ", tope_4cf, posicion, operadora, producto";
    std::string lots;
    const int n = static_cast<int>(plan.size());
    for (int i = 0; i < n; ++i) {
        const auto& s = plan[static_cast<std::size_t>(i)];
        // The closing time is 09:00 plus i times 690 minutes over n-1, rounded down to 5 minutes.
        // With n = 12, i = 1 gives 62, so 60 and 10:00, and i = 11 gives 20:30.
        const int minutes = 9 * 60 + (i * (11 * 60 + 30) / std::max(1, n - 1)) / 5 * 5;
        // Bit d of fecha_lot's mask gives hora_lot(d+1) a time, otherwise NULL: 127 sets all seven
        // days, 63 the first six.
        const int mask = i < 12 ? 127 : 63;
        // The id is a letter that advances every hundred lotteries, then two digits: i = 5 gives
        // "L05" and i = 105 gives "M05".
        std::string row = "('" + s.code + "', '" + std::string(1, static_cast<char>('L' + i / 100)) + fmt("%02d", i % 100) +
                          "', '" + s.signo + "', '" + s.cfg + "', 'A', " + std::to_string(mask);
        for (int d = 0; d < 7; ++d)
            row += (mask >> d & 1) ? ", '" + hhmm(minutes) + "', 1000, 500" : ", NULL, 1000, 500";
        // Only kind "PE" gets a four-digit cap of 300. The position is i+1, and the operators
        // cycle through 1 to 3.
        row += std::string(", ") + (s.signo == "PE" ? "300" : "0") + ", " + std::to_string(i + 1) + ", 'OPERADORA " +
               std::to_string(1 + i % 3) + "', '" + s.product + "')";
        add(lots, row);
    }
    st.push_back("INSERT INTO loterias_banca2 (" + cols + ") VALUES " + lots);
    // The animal tables of the animal kinds (the kind's first character): 0, 1..36 and 00, and 90
    // on the kind whose lottery has the zero-slot flag.
    std::string animals;
    // Each kind gets ids 0 to 36 and "00" (a = 37); only kind F fills the second name.
    for (const char* kind : {"1", "2", "D", "E", "F"}) {
        for (int a = 0; a <= 37; ++a) {
            const std::string id = a == 37 ? "00" : std::to_string(a);
            add(animals, std::string("('") + kind + "', '" + id + "', 'ANIMAL " + id + "', '" +
                             (kind[0] == 'F' ? "PAREJA " + id : "") + "')");
        }
    }
    add(animals, "('D', '90', 'ANIMAL 90', '')");
    st.push_back("INSERT IGNORE INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES " + animals);
    // Every agency's values on every lottery; one pair in twenty is closed to the agency.
    st.push_back("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
                 "tope_tri, tope_ter, valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, "
                 "valor_vol_ter, valor_esq_ter, tope_4cf) "
                 "SELECT a.codigo_age, l.codigo_lot, IF(CRC32(CONCAT(a.codigo_age, '|', l.codigo_lot)) % 20 = 0, 'D', 'A'), "
                 "12.00, 10.00, 20.00, 0, 0, 600, 60, 6, 30, 60, 100, 10, 5, 0 "
                 "FROM agencias_banca a CROSS JOIN loterias_banca2 l");
    // The database held no agencies before this run, so any agency row afterwards means this
    // transaction was committed.
    if (admin.transaction(st, "SELECT COUNT(*) FROM agencias_banca") != Link::Tx::Done)
        return "writing the network failed: " + admin.lastError().message;
    // made.users and made.devices were added to while the rows were built; these three are set
    // only once the write has succeeded.
    made.subBanks = o.subBanks;
    made.agencies = o.agencies;
    made.lotteries = n;
    return {};
}

}  // namespace gvb::sim
