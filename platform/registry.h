#pragma once
#include <optional>
#include <string>

namespace korvane {

enum class RegistryRoot { local_machine, current_user };

class Registry {
public:
    virtual ~Registry() = default;
    virtual std::optional<std::string> read_text(RegistryRoot root, const std::string& key,
                                                 const std::string& name) const = 0;
    virtual bool write_text(RegistryRoot root, const std::string& key, const std::string& name,
                            const std::string& value) = 0;
    virtual bool remove_value(RegistryRoot root, const std::string& key, const std::string& name) = 0;
};

}  // namespace korvane
