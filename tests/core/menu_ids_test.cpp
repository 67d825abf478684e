// Menu command ids share one space: the items and submenus of the menu bar,
// the part popup menus and the commands the part classes register. An id
// that means two things makes one of them unreachable (the first table that
// claims it wins), so every id must mean one thing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app_window_fixture.h"
#include "core/dispatch.h"
#include "core/workspace_mouse.h"
#include "toolkit/xvt.h"
#include "toolkit/xvt_res.h"

namespace {

// Every tag of a tree with where it sits; submenus count as well.
void CollectTags(const std::vector<MENU_ITEM>& items, const std::string& where,
                 std::multimap<int, std::string>* out, std::set<int>* submenus) {
  for (const MENU_ITEM& m : items) {
    if (m.separator || m.tag == 0) continue;
    out->emplace(m.tag, where + " > " + m.text);
    if (!m.child.empty() || submenus == nullptr) {
      if (submenus && !m.child.empty()) submenus->insert(m.tag);
      CollectTags(m.child, where + " > " + m.text, out, submenus);
    }
  }
}

class MenuIds : public vxtest::AppWindowTest {};

TEST_F(MenuIds, EveryCommandIdMeansOneThing) {
  std::multimap<int, std::string> tags;
  std::set<int> submenus;
  CollectTags(xvt_menu_get_tree(win), "bar", &tags, &submenus);
  CollectTags(xvt_res_get_menu(PART_POPUP_MENU), "popup", &tags, &submenus);
  ASSERT_FALSE(tags.empty());
  for (auto it = tags.begin(); it != tags.end(); it = tags.upper_bound(it->first)) {
    const auto [from, to] = tags.equal_range(it->first);
    std::string places;
    for (auto k = from; k != to; ++k) places += "\n  " + k->second;
    EXPECT_EQ(std::distance(from, to), 1) << "id " << it->first << " is used by" << places;
  }

  // Class commands: never a submenu, and a command of two types only where
  // both types are the same tool's (the Integrator and the Delay share 416).
  std::map<int, std::set<int>> owners;
  for (int type = 1; type < PART_TYPE_COUNT; ++type) {
    const PartClass* c = PartClassTable[type];
    if (!c) continue;
    for (uint32_t command : c->commands)
      if (command) owners[static_cast<int>(command)].insert(type);
  }
  ASSERT_FALSE(owners.empty());
  for (const auto& [command, types] : owners) {
    SCOPED_TRACE("command " + std::to_string(command));
    EXPECT_EQ(submenus.count(command), 0u) << "a class command is also a submenu";
    if (types.size() > 1) { EXPECT_EQ(command, 416); }
  }
}

}  // namespace
