// The demo bank loader: it fills an empty database only, and its generated passwords sign in.
#include "tests/db/CoreFixture.h"
#include "tests/support/BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace gvb::test;

namespace {

class Demo : public DbTest {
protected:
    std::string load(const std::string& usersFile) {
        if (!std::getenv("GVB_STATE_DIR")) setenv("GVB_STATE_DIR", stateDir().c_str(), 1);
        const std::string cmd = "GVB_DEMO_USERS='" + usersFile + "' '" + sourceDir() + "/db/demo/load' " + db().name() +
                                " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            EXPECT_EQ(pclose(p), 0) << out;
        }
        return out;
    }
};

TEST_F(Demo, FillsAnEmptyDatabaseOnceWithWorkingUsers) {
    const std::string file = testing::TempDir() + "/demo-users-" + std::to_string(::getpid()) + ".txt";
    std::remove(file.c_str());
    EXPECT_NE(load(file).find(file), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Two levels of sub-banks below the head bank, agencies, notices.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT b_niv_rec(codigo_ban) ORDER BY 1) FROM datos_banca"), "0,1,2");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM agencias_banca"), "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM b_mensajes WHERE hoy() BETWEEN fecha1 AND fecha2"), "0");

    exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES ('T0', REPEAT('a',40), '0001', 'A'), "
         "('T1', REPEAT('b',40), 'R01', 'A'), ('T2', REPEAT('c',40), 'R011', 'A'), ('T3', REPEAT('d',40), 'R02', 'A')");
    const std::map<std::string, std::string> tokens = {{"0001", "T0"}, {"R01", "T1"}, {"R011", "T2"}, {"R02", "T3"}};
    std::ifstream in(file);
    std::string line;
    std::set<std::string> rights;
    int users = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string bank, user, password;
        ls >> bank >> user >> password;
        ASSERT_GE(password.size(), 10u) << line;
        ++users;
        const std::string stored = scalar("SELECT clave_ban FROM usuarios_banca WHERE codigo_ban = " + db().quote(bank) +
                                          " AND usuario_ban = " + db().quote(user));
        EXPECT_EQ(stored.find(password), std::string::npos);
        const std::string yeap = scalar("SELECT b_ent_ban(" + db().quote(user) + "," + db().quote(password) + "," +
                                        db().quote(bank) + "," + db().quote(tokens.at(bank)) + ")");
        if (user == "inactivo") {
            EXPECT_EQ(yeap, "D");
        } else {
            ASSERT_GT(yeap.size(), 100u) << user << ": " << yeap;
            rights.insert(yeap.substr(0, 100));
        }
    }
    EXPECT_EQ(users, 6);
    EXPECT_GE(rights.size(), 3u);                         // different rights strings
    EXPECT_EQ(rights.count(allRights(true)), 1u);          // one super user with every right

    // A second run leaves the data and the password file alone.
    const std::string before = scalar("SELECT GROUP_CONCAT(clave_ban ORDER BY usuario_ban) FROM usuarios_banca");
    EXPECT_NE(load(file + ".2").find("nothing loaded"), std::string::npos);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(clave_ban ORDER BY usuario_ban) FROM usuarios_banca"), before);
    EXPECT_NE(stat((file + ".2").c_str(), &st), 0);
    std::remove(file.c_str());
}

}  // namespace
