/*
 * Builds a text listing of a store's typed tables and texts, and prints it from the destructor
 * when Config.DumpAllVars is nonzero. Instance() records the process-wide store's address, by
 * which the destructor recognises it. Once that store begins destruction, stores destroyed later
 * print nothing.
 */
#include "framework/config/Config.h"

#include <atomic>
#include <cstdio>

namespace Tarnel {

namespace {

const std::string kSeparator = std::string(78, '-') + "\n";

// The process-wide store reads its report flag from itself while it is being
// destroyed; Instance() must not be called then.
std::atomic<Config*> processWide{nullptr};
std::atomic<bool> processWideGone{false};

}  // namespace

std::string Config::Report()
{
    // Held to the end because textTable is walked below; each typed table's Report() takes that
    // table's own mutex as well.
    std::lock_guard<std::mutex> lock(dataMutex);
    const std::string ints = intTable.Report();
    const std::string doubles = doubleTable.Report();
    const std::string strings = stringTable.Report();
    if (ints.empty() && doubles.empty() && strings.empty() && textTable.empty())
        return std::string();
    std::string report =
        "================================== Config report ===============================\n"
        "NAME                                     VALUE                                \n";
    for (const std::string* section : {&ints, &doubles, &strings})
        if (!section->empty())
            report += kSeparator + *section;
    report += kSeparator;
    for (const auto& [name, text] : textTable)
        report += ReportLine(name, text);
    report += "=============================== End of Config report ===========================\n\n";
    return report;
}

Config::~Config()
{
    if (processWideGone.load())
        return;
    const bool isGlobal = processWide.load() == this;
    if (isGlobal)
        processWideGone.store(true);
    // Other stores take the flag from the process-wide store, so one setting governs them all.
    Config& flagStore = isGlobal ? *this : Instance();
    if (flagStore.GetInt("Config.DumpAllVars", 0) == 0)
        return;
    const std::string report = Report();
    std::fwrite("\n", 1, 1, stdout);
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);
}

Config& Config::Instance()
{
    static Config store;
    // Runs once, after store is constructed; the comma expression only gives the static a value.
    static const bool registered = (processWide.store(&store), true);
    (void)registered;
    return store;
}

}  // namespace Tarnel
