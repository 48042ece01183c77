// The console front end as a script sees it: standard output, standard error, exit code.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Result {
    std::string Out, Err;
    int Code = -1;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// args is a shell word list; input, when given, is piped to standard input.
Result RunCli(const std::string& args, const char* input = nullptr) {
    // Tests run as parallel processes: each needs files of its own.
    static int calls = 0;
    const std::string stem = ::testing::TempDir() + "calvorex_cli_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
    const std::string err = stem + ".err";
    const std::string in = stem + ".in";
    std::string cmd = std::string("'") + CALVOREX_CLI + "' " + args + " 2>'" + err + "'";
    if (input) {
        std::ofstream(in, std::ios::binary) << input;
        cmd += " <'" + in + "'";
    } else {
        cmd += " </dev/null";
    }
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Out.append(buf, n);
    const int status = pclose(p);
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Err = Slurp(err);
    std::remove(err.c_str());
    std::remove(in.c_str());
    return r;
}

TEST(Cli, PrintsTheFinalIndicator) {
    const Result r = RunCli("2 + 3 '*' 4 =");
    EXPECT_EQ(r.Out, "20\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
}

TEST(Cli, TracesEveryPress) {
    const Result r = RunCli("--trace 12 / 0 =");
    EXPECT_EQ(r.Out,
              "1\t1\t=\tnormal\tM1=0\t\n"
              "2\t12\t=\tnormal\tM1=0\t\n"
              "/\t12\t\u00F7\tnormal\tM1=0\t\n"
              "0\t0\t\u00F7\tnormal\tM1=0\t\n"
              "=\t0\t\u00F7\tred\tM1=0\tIt is impossible to divide into a zero!\n");
    EXPECT_EQ(r.Code, 0);
}

TEST(Cli, ReadsKeysFromStandardInput) {
    EXPECT_EQ(RunCli("", "1 +\n 1\t=\n").Out, "2\n");
    const Result bad = RunCli("", "1 + zz =");
    EXPECT_EQ(bad.Err, "calvorex-cli: unknown key 'zz' (argument 3)\n");
    EXPECT_EQ(bad.Code, 2);
}

TEST(Cli, OptionsShapeNumbersAndMessages) {
    EXPECT_EQ(RunCli("--decimal , 1,5 + 1 =").Out, "2,5\n");
    EXPECT_EQ(RunCli("--grouping 1234567").Out, "1,234,567\n");
    EXPECT_EQ(RunCli("--grouping --decimal , 1234567").Out, "1 234 567\n");
    EXPECT_EQ(RunCli("--grouping --group _ 1234567").Out, "1_234_567\n");
    const Result ru = RunCli("--trace --lang ru 0 1/x");
    EXPECT_NE(ru.Out.find("\u041d\u0435\u043b\u044c\u0437\u044f \u0434\u0435\u043b\u0438\u0442\u044c"), std::string::npos);
}

TEST(Cli, RefusesBadInputAndRunsNothing) {
    const struct {
        const char* Args;
        const char* Err;
    } cases[] = {
        {"2 + foo =", "calvorex-cli: unknown key 'foo' (argument 3)\n"},
        {"--trace 2 sin2", "calvorex-cli: unknown key 'sin2' (argument 3)\n"},
        {"--bogus 2", "calvorex-cli: unknown option '--bogus'\n"},
        {"--decimal x 2", "calvorex-cli: bad value for --decimal\n"},
        {"--lang de 2", "calvorex-cli: bad value for --lang\n"},
        {"--group . 2", "calvorex-cli: bad value for --group\n"},
        {"--lang", "calvorex-cli: bad value for --lang\n"},
        {"--group \"$(printf '\\303(')\" 2", "calvorex-cli: bad value for --group\n"},  // not UTF-8
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.Args);
        EXPECT_EQ(r.Err, c.Err) << c.Args;
        EXPECT_EQ(r.Out, "") << c.Args;
        EXPECT_EQ(r.Code, 2) << c.Args;
    }
}

TEST(Cli, ReportsAnOutputItCouldNotWrite) {
    const Result r = RunCli("2 + 3 = >/dev/full");
    EXPECT_EQ(r.Err, "calvorex-cli: cannot write the output\n");
    EXPECT_EQ(r.Code, 1);
}

}  // namespace
