#pragma once
// The option loop of the commands: "--name value" and "--name=value" alike, and flags that
// take no value. Each option is handed to `take(name, value)` (a flag with an empty value),
// which keeps it or says on `err` what is wrong with it and returns false.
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
                        std::initializer_list<std::string_view> withValue, std::ostream& err, Take&& take) {
    const auto listed = [](std::initializer_list<std::string_view> names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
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
            if (!take(name, value)) return false;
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
        if (!take(name, value)) return false;
    }
    return true;
}
