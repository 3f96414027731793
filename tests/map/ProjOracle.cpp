/*
 * Runs PROJ's cs2cs on a batch of points and reads its answers back as numbers. The points go
 * through a text file in the test's temporary folder, and the printed lines are parsed in order,
 * so result i belongs to point i. The remaining code checks pixels against such answers and skips
 * tests when the program is absent.
 */
#include "tests/map/ProjOracle.h"

#include "tests/support/TestEnv.h"

#include <locale>
#include <sstream>

namespace orvane::test {

std::vector<Coord> cs2cs(const std::string& from, const std::string& to, const std::vector<Coord>& points)
{
    std::ostringstream input;
    // The classic locale keeps the decimal point and leaves out digit grouping, whatever the
    // global locale is.
    input.imbue(std::locale::classic());
    input.precision(17);
    for (const Coord& p : points)
        input << p.a << ' ' << p.b << ' ' << p.c << '\n';
    const std::string path = tempDir() + "/cs2cs-input.txt";
    writeFile(path, input.str());

    const CommandResult run = runCommand("cs2cs -f %.10f " + from + " " + to + " < '" + path + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;

    std::istringstream output(run.output);
    output.imbue(std::locale::classic());
    std::vector<Coord> result;
    Coord c;
    // Reading stops at the first text that is not a number, such as an error message; the shorter
    // list then fails the count below.
    while (output >> c.a >> c.b >> c.c)
        result.push_back(c);
    EXPECT_EQ(result.size(), points.size()) << "cs2cs " << from << " " << to << " said:\n" << run.output;
    if (result.size() != points.size())
        result.clear();
    return result;
}

void expectHoldingPixel(const core::Point& got, double fx, double fy, double tolerance, const Coord& where,
                        int zoom)
{
    EXPECT_LE(got.X, fx + tolerance) << where.a << "," << where.b << " @" << zoom;
    EXPECT_GT(got.X, fx - 1 - tolerance) << where.a << "," << where.b << " @" << zoom;
    EXPECT_LE(got.Y, fy + tolerance) << where.a << "," << where.b << " @" << zoom;
    EXPECT_GT(got.Y, fy - 1 - tolerance) << where.a << "," << where.b << " @" << zoom;
}

void Cs2csTest::SetUp()
{
    if (!haveProgram("cs2cs"))
        GTEST_SKIP() << "cs2cs (Debian package proj-bin) is not installed";
}

}  // namespace orvane::test
