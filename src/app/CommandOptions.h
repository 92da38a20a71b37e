#pragma once
// The option loop of the commands: "--name value" and "--name=value" alike, and flags that
// take no value. Each option is handed to `take(name, value)` (a flag with an empty value),
// which keeps it or says on `err` what is wrong with it and returns false. An option given
// twice is refused (the second would silently win) unless it is `repeatable`.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

template <class Take>
bool ReadCommandOptions(std::string_view command, const std::vector<std::string>& args,
                        std::initializer_list<std::string_view> flags,
                        std::initializer_list<std::string_view> withValue,
                        std::initializer_list<std::string_view> repeatable, std::ostream& err, Take&& take) {
    const auto listed = [](std::initializer_list<std::string_view> names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::string> seen;
    const auto once = [&](const std::string& name) {
        if (listed(repeatable, name)) return true;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            err << "turretdeck " << command << ": " << name << " given twice\n";
            return false;
        }
        seen.push_back(name);
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        const auto equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (!inlineValue && listed(flags, name)) {
            if (!once(name) || !take(name, value)) return false;
            continue;
        }
        if (!listed(withValue, name)) {
            err << "turretdeck " << command << ": unknown option '" << args[i] << "'\n";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                err << "turretdeck " << command << ": " << name << " needs a value\n";
                return false;
            }
            value = args[++i];
        }
        if (!once(name) || !take(name, value)) return false;
    }
    return true;
}
