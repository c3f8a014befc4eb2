#pragma once
// Text values in the Windows registry (REG_SZ), with GBK names and values.
#include "platform/registry.h"

namespace korvane::win32 {

class Win32Registry : public Registry {
  public:
    std::optional<std::string> read_text(RegistryRoot root, const std::string& key,
                                         const std::string& name) const override;
    // Creates the key when it is missing.
    bool write_text(RegistryRoot root, const std::string& key, const std::string& name,
                    const std::string& value) override;
    bool remove_value(RegistryRoot root, const std::string& key, const std::string& name) override;
};

} // namespace korvane::win32
