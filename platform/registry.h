#pragma once
#include <optional>
#include <string>

namespace korvane {

enum class RegistryRoot { local_machine, current_user, classes_root };

class Registry {
  public:
    virtual ~Registry() = default;
    // A string value; the expandable kind comes with its environment variables expanded.
    // The value name "" is the key's default value.
    virtual std::optional<std::string> read_text(RegistryRoot root, const std::string& key,
                                                 const std::string& name) const = 0;
    [[nodiscard]] virtual bool write_text(RegistryRoot root, const std::string& key, const std::string& name,
                                          const std::string& value) = 0;
    [[nodiscard]] virtual bool remove_value(RegistryRoot root, const std::string& key,
                                            const std::string& name) = 0;
};

} // namespace korvane
