/*
 * Turns named text into typed values on demand and keeps those copies in step with later
 * assignments. A lookup returns the existing copy or makes one from the text, or failing that from
 * a fallback, and stores it. SetVar splits an assignment line and passes it to Insert, which
 * re-types the int, double and string copies when it replaces text. The functions here that touch
 * the maps take dataMutex first and a table's mutex second; the reverse order could deadlock.
 */
#include "framework/config/Config.h"

#include <cstdlib>
#include <sstream>

namespace Tarnel {

namespace {

// The type of the default picks the overload, here and in fallback, so lookupTyped serves all
// three types with one body.
int converted(const std::string& text, int def) { return readIntText(text, def); }
double converted(const std::string& text, double def) { return readRealText(text, def); }
std::string converted(const std::string& text, const std::string&) { return text; }

// Without text, a string takes its environment variable (dots and all).
int fallback(const std::string&, int def) { return def; }
double fallback(const std::string&, double def) { return def; }
std::string fallback(const std::string& name, const std::string& def)
{
    const char* env = std::getenv(name.c_str());
    return env ? std::string(env) : def;
}

VecParament<double> fromText(const std::string& text, const VecParament<double>&)
{
    // Only the first line of the text counts; without a line break, find gives npos and substr
    // takes the whole text.
    return VecParament<double>(text.substr(0, text.find('\n')));
}

Point3_<unsigned char> fromText(const std::string& text, const Point3_<unsigned char>&)
{
    std::istringstream in(text);
    // Keeps the reading of numbers independent of the program's global locale.
    in.imbue(std::locale::classic());
    Point3_<unsigned char> colour;
    unsigned char* const components[] = {&colour.x, &colour.y, &colour.z};
    for (unsigned char* component : components) {
        // Read as a long because >> into an unsigned char would take a single character. "12 300
        // -5" gives 12, 255 and 0; the first component that cannot be read ends the loop and
        // leaves the rest as constructed.
        long value = 0;
        if (!(in >> value))
            break;
        *component = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    return colour;
}

}  // namespace

template <typename T>
T& Config::lookupTyped(ConfigWithType<T>& table, const std::string& name, const T& def)
{
    // Held until the copy is stored, so an Insert cannot replace the text between reading it and
    // storing the value made from it.
    std::lock_guard<std::mutex> lock(dataMutex);
    {
        std::lock_guard<std::mutex> tableLock(table.mutex);
        auto found = table.values.find(name);
        if (found != table.values.end())
            return found->second;
    }
    const auto text = textTable.find(name);
    const T value = text != textTable.end() ? converted(text->second, def) : fallback(name, def);
    return *table.GetPtr(name, value);
}

int& Config::GetInt(const std::string& name, int def) { return lookupTyped(intTable, name, def); }

double& Config::GetDouble(const std::string& name, double def)
{
    return lookupTyped(doubleTable, name, def);
}

std::string& Config::GetString(const std::string& name, const std::string& def)
{
    return lookupTyped(stringTable, name, def);
}

void*& Config::GetPointer(const std::string& name, void* def)
{
    std::lock_guard<std::mutex> lock(dataMutex);
    // Stores the default only when the name is absent; a later caller with another default gets
    // the pointer already there.
    return pointerTable.try_emplace(name, def).first->second;
}

template <typename T>
T Config::GetVar(const std::string& name, const T& def)
{
    std::lock_guard<std::mutex> lock(dataMutex);
    ConfigWithType<T>& shared = ConfigWithType<T>::Instance();
    {
        std::lock_guard<std::mutex> tableLock(shared.mutex);
        auto found = shared.values.find(name);
        if (found != shared.values.end())
            return found->second;
    }
    const auto text = textTable.find(name);
    // The default is stored as well, so the first caller's default becomes the value for later
    // callers, through other stores too.
    if (text == textTable.end())
        return *shared.GetPtr(name, def);
    const T value = fromText(text->second, def);
    shared.GetPtr(name, value);
    return value;
}

// The template's body is in this source file, so other files can use only the types instantiated
// here. A further type needs its own fromText overload, a line here and an extern declaration in
// the header.
template VecParament<double> Config::GetVar(const std::string&, const VecParament<double>&);
template Point3_<unsigned char> Config::GetVar(const std::string&, const Point3_<unsigned char>&);

bool Config::Insert(const std::string& name, const std::string& text, bool overwrite)
{
    std::lock_guard<std::mutex> lock(dataMutex);
    auto [entry, added] = textTable.try_emplace(name, text);
    // First text returns before any re-typing. After GetInt("n", 3), inserting "7" leaves the int
    // copy at 3; inserting "8" then replaces text and re-types the copy.
    if (added)
        return true;
    // False tells only that the name had text already, not whether it was replaced.
    if (!overwrite)
        return false;
    entry->second = text;
    // Each copy is written under its table's lock, so a concurrent snapshot
    // (Update, Report) never reads a half-written value.
    auto retype = [&name](auto& table, auto&& assign) {
        std::lock_guard<std::mutex> tableLock(table.mutex);
        auto found = table.values.find(name);
        if (found != table.values.end())
            assign(found->second);
    };
    retype(intTable, [&text](int& value) { retypeIntText(text, value); });
    retype(doubleTable, [&text](double& value) { retypeRealText(text, value); });
    retype(stringTable, [&text](std::string& value) { value = text; });
    return false;
}

bool Config::SetVar(const std::string& line)
{
    // The first '=' splits, so "a = b=c" gives the value "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    std::string_view name(line.data(), equals);
    // The '?' must stand directly before the '='. "size ?= 10" gives the name part "size ?"; the
    // '?' is dropped, trimming leaves "size", and Insert is told not to overwrite.
    const bool overwrite = name.empty() || name.back() != '?';
    if (!overwrite)
        name.remove_suffix(1);
    auto trim = [](std::string_view text) {
        while (!text.empty() && isConfigSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isConfigSpace(text.back()))
            text.remove_suffix(1);
        return text;
    };
    name = trim(name);
    if (name.empty())
        return false;
    Insert(std::string(name), std::string(trim(std::string_view(line).substr(equals + 1))), overwrite);
    return true;
}

bool Config::Exist(const std::string& name)
{
    std::lock_guard<std::mutex> lock(dataMutex);
    return textTable.count(name) != 0 || pointerTable.count(name) != 0;
}

bool Config::Erase(const std::string& name)
{
    std::lock_guard<std::mutex> lock(dataMutex);
    textTable.erase(name);
    pointerTable.erase(name);
    // True even when the name had neither text nor pointer.
    return true;
}

std::optional<std::string> Config::Text(const std::string& name)
{
    std::lock_guard<std::mutex> lock(dataMutex);
    const auto found = textTable.find(name);
    if (found == textTable.end())
        return std::nullopt;
    return found->second;
}

}  // namespace Tarnel
