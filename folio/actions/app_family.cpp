// App: the rate-this-app prompt, offering the Android stores.
#include <cctype>
#include <cstdio>

#include "folio/actions/family_makers.h"
#include "folio/runtime.h"
#include "folio/store_links.h"

namespace folio {

namespace {

// The id goes into a query: everything but unreserved characters is percent-encoded, so that
// no id can change the address it is put into.
std::string encoded(const std::string& id) {
  std::string out;
  for (unsigned char ch : id) {
    if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      out += buf;
    }
  }
  return out;
}

class AppFamily : public Family {
 public:
  explicit AppFamily(Runtime& rt) : rt_(rt) {
    define("rateApp", [this](const Call& c) { rateApp(c.text(0)); });
  }

  void rateApp(const std::string& id) {
    std::vector<std::string> buttons;
    for (const auto& [store, _] : store_links::stores()) buttons.push_back(store);
    Runtime* rt = &rt_;
    rt_.engine.system().showAlert("Rate this app", "Which store would you like to rate it in?",
                                  buttons, [rt, id](int button) {
                                    const auto& stores = store_links::stores();
                                    if (button < 1 || button > static_cast<int>(stores.size()))
                                      return;
                                    const auto& address =
                                        stores[static_cast<std::size_t>(button - 1)].second;
                                    rt->engine.system().openURL(address + encoded(id));
                                  });
  }

 private:
  Runtime& rt_;
};

}  // namespace

std::shared_ptr<Family> makeAppFamily(Runtime& rt) {
  return std::make_shared<AppFamily>(rt);
}

}  // namespace folio
