#include "tests/support/ConfigdService.h"

#include "tests/support/BuildPaths.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace gvb::test {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string configdProgram() {
    const std::string built = builtConfigd();
    if (!built.empty()) return built;
    return (QCoreApplication::applicationDirPath() + "/../gvb-configd").toStdString();
}

std::string configdIni(const exchange::Secrets& secrets, int timeoutMs, const std::string& limits, int sweepSeconds) {
    const auto admin = TestDb::instance().adminParams();
    std::ostringstream ini;
    ini << "[listen]\naddress=127.0.0.1\nport=0\n"
        << "[limits]\ntimeout_ms=" << timeoutMs << "\n" << limits
        << "[database]\nhost=" << admin.host << "\nport=" << admin.port << "\nuser=" << admin.user << "\npassword=\""
        << admin.password << "\"\nname=" << admin.database << "\nca_file=" << admin.caFile << "\n"
        << "[account]\nkey=" << kConfigdAccountKey << "\ndatabase=" << admin.database << "\nsweep_s=" << sweepSeconds
        << "\n[exchange]\nsecret=" << secrets.secret << "\nsuffix=" << secrets.suffix << "\n";
    return ini.str();
}

ConfigdService::ConfigdService(const exchange::Secrets& secrets, int timeoutMs, const std::string& limits,
                               int sweepSeconds) {
    EXPECT_TRUE(dir_.isValid());
    ini_ = dir_.path().toStdString() + "/configd.ini";
    log_ = dir_.path().toStdString() + "/configd.log";
    std::ofstream(ini_) << configdIni(secrets, timeoutMs, limits, sweepSeconds);
    ::chmod(ini_.c_str(), 0600);
    proc_.setStandardErrorFile(QString::fromStdString(log_));
    proc_.start(QString::fromStdString(configdProgram()), {"--config", QString::fromStdString(ini_)});
    EXPECT_TRUE(proc_.waitForStarted(10000)) << configdProgram();
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    std::smatch m;
    for (int i = 0; i < 200 && port_ == 0; ++i) {
        const std::string text = slurp(log_);
        if (std::regex_search(text, m, listening)) port_ = static_cast<unsigned>(std::stoul(m[1]));
        else std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_NE(port_, 0u) << "gvb-configd did not start: " << slurp(log_);
}

ConfigdService::~ConfigdService() {
    proc_.terminate();
    if (!proc_.waitForFinished(10000)) proc_.kill();
}

std::string ConfigdService::log() const { return slurp(log_); }

bool ConfigdService::running() { return !proc_.waitForFinished(0) && proc_.state() == QProcess::Running; }

std::string ConfigdService::waitForLog(std::size_t offset, const std::string& text, int ms) const {
    std::string tail;
    for (int waited = 0; waited <= ms; waited += 20) {
        const std::string all = log();
        tail = all.size() > offset ? all.substr(offset) : "";
        if (tail.find(text) != std::string::npos) return tail;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "no \"" << text << "\" in the service's log:\n" << tail;
    return tail;
}

bool ConfigdService::authorise(const std::string& dir, const std::string& bank, std::string* output) const {
    QProcess p;
    p.start(QString::fromStdString(configdProgram()),
            {"--config", QString::fromStdString(ini_), "--authorise", QString::fromStdString(dir),
             QString::fromStdString(bank)});
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        if (output) *output = "gvb-configd --authorise did not finish";
        return false;
    }
    if (output) *output = p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace gvb::test
