/*
 * Binds a CatalogueContext to the CatalogueOperations interface, so the rooms above reach the
 * catalogue only through that interface.
 */
#pragma once
// The catalogue's operations on its own context, for the rooms above it.
#include "catalogue/catalogue.h"

namespace korvane {

class CatalogueRoom final : public CatalogueOperations {
  public:
    explicit CatalogueRoom(CatalogueContext& c) : c_(c) {}
    bool complete_look(std::size_t index) override;
    void let_go_picture(std::size_t index) override;
    void select_tab(int tab) override;
    void select_item(int index) override;
    void set_swap_partner(const std::string& name) override;
    void swap_items() override;
    void move_item_before(const std::string& name, const std::string& before) override;
    void move_item_to_category(const std::string& name, const std::string& category) override;
    void reload_items() override;
    void reload_items_quietly() override;
    void relayout_items() override;
    std::string item_target(const std::string& name) override;
    bool grid_place_in_sight(int place) override;
    int category_item_count(int tab) override;

  private:
    // Held by reference: the context, and everything it refers to, must outlive the room, which
    // keeps no state of its own.
    CatalogueContext& c_;
};

} // namespace korvane
