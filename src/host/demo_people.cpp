// The demo site's people and companies: the manufacturer itself, its
// maintenance staff with classes, wages and access levels, the contractors
// with their contact persons, and the host profile that hands the
// administrator to the program.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "host/demo_model.h"
#include "host/ini.h"
#include "host/site_setup.h"
#include "vb/strings.h"

namespace host::demo {

namespace {

// One position in a crew. BuildPeople copies the texts into a Person and draws the hourly wage
// between rateLo and rateHi. The class has to be one of those BuildPeople lists in m.classes.
struct Post {
  const char* cls;
  const char* title;
  const char* role;
  double rateLo, rateHi;
};

// One crew of fifteen; a larger site has several. The first post is the
// administrator, the second the planner.
constexpr Post kCrew[] = {
    {"PLANNER", "Maintenance Manager", "2", 44, 48},
    {"PLANNER", "Maintenance Planner", "1", 36, 40},
    {"PLANNER", "Plant Manager", "0", 52, 58},
    {"PLANNER", "Production Supervisor", "0", 34, 38},
    {"MECHANIC", "Maintenance Mechanic", "1", 28, 35},
    {"MECHANIC", "Maintenance Mechanic", "1", 28, 35},
    {"MECHANIC", "Maintenance Mechanic", "1", 28, 35},
    {"MECHANIC", "Senior Mechanic", "1", 33, 37},
    {"MECHANIC", "Maintenance Mechanic", "1", 28, 35},
    {"MECHANIC", "Apprentice Mechanic", "1", 19, 23},
    {"ELECTRICIAN", "Electrician", "1", 33, 39},
    {"ELECTRICIAN", "Electrician", "1", 33, 39},
    {"ELECTRICIAN", "Lead Electrician", "1", 38, 42},
    {"CONTROLS TECH", "Controls Technician", "1", 36, 42},
    {"CONTROLS TECH", "Controls Technician", "1", 36, 42},
};

constexpr const char* kCompanyStems[] = {"Harrow Valley", "Bluewater",   "Granite Ridge",
                                         "Silverline",    "Oakmont",     "Redstone",
                                         "Northfield",    "Copper Creek"};
constexpr const char* kCompanyKinds[] = {"Components", "Fabrication", "Manufacturing", "Metalworks",
                                         "Industries"};
constexpr const char* kStates[] = {"OH", "PA", "MI", "IN", "WI", "IL"};
constexpr const char* kContactTitles[] = {"Service Manager", "Field Technician", "Account Manager",
                                          "Dispatcher"};
// Runs parallel to kTradeSpecialty: one drawn index picks from both, so a trade added here needs
// its specialty at the same position there.
constexpr const char* kTradeWords[] = {"ELECTRICAL", "MECHANICAL", "HYDRAULIC", "CONTROLS",
                                       "COMPRESSOR", "HVAC",       "FIRE",      "MOTOR"};
constexpr const char* kTradeSpecialty[] = {"ELECTRICAL", "HYDRAULIC", "HYDRAULIC", "CNC",
                                           "COMP",       "HVAC",      "FIRE",      "ELECTRICAL"};

// "Bluewater Fabrication" -> "bluewater-fabrication"; "JOHN SMITH" -> "john.smith" with '.'.
std::string Slug(const std::string& s, char blank) {
  std::string out;
  for (char c : vb::LCase(s)) {
    // The cast matters because isalnum is undefined for negative char values, which bytes above
    // 127 can be.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += c;
    } else if (!out.empty() && out.back() != blank) {
      // A run of other characters gives a single blank, and one at the start gives none: "A & B"
      // becomes "a-b".
      out += blank;
    }
  }
  while (!out.empty() && out.back() == blank) out.pop_back();
  return out;
}

// The draw gives 10 to 99, so the ending has two digits without padding. Numbers may repeat.
std::string Phone(Rng& rng) {
  // 555-01xx numbers are reserved for fiction.
  return "555-01" + std::to_string(10 + rng.Below(90));
}

// Draws each character independently, so characters can repeat. The alphabet must not be empty.
std::string Secret(Rng& rng, size_t length, std::string_view alphabet) {
  std::string s;
  for (size_t i = 0; i < length; ++i) s += alphabet[rng.Below(alphabet.size())];
  return s;
}

}  // namespace

// Has to run before ProfileText, which reads the administrator and the domain set here. The
// generator comes by value, so the caller's copy doesn't advance. The values depend on the order
// of the draws: an added or moved draw changes what follows for the same seed.
void BuildPeople(Model& m, Rng rng) {
  m.companyName = std::string(kCompanyStems[rng.Below(std::size(kCompanyStems))]) + " " +
                  kCompanyKinds[rng.Below(std::size(kCompanyKinds))];
  m.companyDomain = Slug(m.companyName, '-') + ".example";
  m.classes = {"PLANNER", "MECHANIC", "ELECTRICIAN", "CONTROLS TECH"};

  // Distinct names: every first name with every last name, shuffled.
  std::vector<std::pair<int, int>> names;
  for (size_t f = 0; f < FirstNames().size(); ++f) {
    for (size_t l = 0; l < LastNames().size(); ++l) names.emplace_back(int(f), int(l));
  }
  // Staff and contacts both take names from this one shuffled list through `next`, so no two
  // people get the same pair. It must hold fifteen names per crew plus up to two per contractor.
  rng.Shuffle(names);
  size_t next = 0;
  for (int crew = 0; crew < m.scale->staffFactor; ++crew) {
    for (const Post& post : kCrew) {
      Person p;
      const auto [f, l] = names[next++];
      p.name = std::string(FirstNames()[f]) + " " + LastNames()[l];
      // Taken before the push, so the person at index 0 gets 1001 and the one at index 15 gets
      // 1016. The extension below counts the same way from 2100.
      p.empNo = std::to_string(1001 + m.people.size());
      p.cls = post.cls;
      p.title = post.title;
      p.role = post.role;
      // Compares addresses, which works only while the loop variable is a reference into kCrew.
      // Later crews get a shift supervisor in place of a second manager, so one person alone has
      // role "2"; class and wage range stay the manager's.
      if (crew > 0 && &post == &kCrew[0]) {
        p.title = "Shift Supervisor";
        p.role = "1";
      }
      // Rounds to quarters: 29.37 * 4 = 117.48, rounded 117, gives 29.25. The bounds are whole
      // numbers, so rounding can't leave the range.
      p.rate = Money(std::round(rng.Real(post.rateLo, post.rateHi) * 4) / 4);
      p.phone = "x" + std::to_string(2100 + m.people.size());
      p.email = Slug(p.name, '.') + "@" + m.companyDomain;
      m.people.push_back(std::move(p));
    }
  }
  // Indexes into m.people that rely on the order of kCrew's first two posts and on at least one
  // crew.
  m.admin = 0;
  m.planner = 1;

  // Contractors: the catalogue's, then made-up ones for larger sites.
  const int count = m.scale->contractors;
  for (int i = 0; i < count; ++i) {
    Company c;
    if (i < static_cast<int>(CompanyTemplates().size())) {
      c.name = CompanyTemplates()[i].name;
      c.specialty = CompanyTemplates()[i].specialty;
    } else {
      const size_t t = rng.Below(std::size(kTradeWords));
      const std::string town = vb::UCase(TownNames()[rng.Below(TownNames().size())]);
      // The running number keeps names apart when town and trade are drawn twice, and with them
      // the mail domains made from the name.
      c.name = town + " " + kTradeWords[t] + " SERVICES " + std::to_string(i + 1);
      c.specialty = kTradeSpecialty[t];
    }
    c.vendor = "V" + std::to_string(1001 + i);
    c.address = std::to_string(100 + rng.Below(9800)) + " " +
                StreetNames()[rng.Below(StreetNames().size())];
    // Drawn anew, so the city may differ from the town in the company's name.
    c.city = TownNames()[rng.Below(TownNames().size())];
    c.state = kStates[rng.Below(std::size(kStates))];
    c.zip = std::to_string(40000 + rng.Below(20000));
    c.phone = Phone(rng);
    c.email = "service@" + Slug(c.name, '-') + ".example";
    // A multiple of five: a draw of 13 gives 65.
    c.rate = Money(rng.Range(13, 26) * 5.0);
    const int people = 1 + static_cast<int>(rng.Below(2));
    for (int k = 0; k < people; ++k) {
      const auto [f, l] = names[next++];
      Contact ct;
      ct.name = std::string(FirstNames()[f]) + " " + LastNames()[l];
      ct.title = kContactTitles[rng.Below(std::size(kContactTitles))];
      ct.email = Slug(ct.name, '.') + "@" + Slug(c.name, '-') + ".example";
      c.contacts.push_back(std::move(ct));
    }
    m.companies.push_back(std::move(c));
  }
}

// The mean wage of a class, matched by exact spelling, rounded to cents: 28.25, 30 and 31.50 sum
// to 89.75 and give 29.92.
std::optional<double> ClassWage(const Model& m, const std::string& cls) {
  double sum = 0;
  int n = 0;
  for (const Person& p : m.people) {
    if (p.cls == cls) {
      // The rate is stored as text, and stod throws if it doesn't start with a number.
      sum += std::stod(p.rate);
      ++n;
    }
  }
  // Avoids dividing by zero and lets the caller tell a class without staff from a wage of 0.
  if (!n) return std::nullopt;
  return std::round(sum / n * 100) / 100;
}

// Builds the profile as text only. CreateDemoSite parses this same text for the upgrade steps and
// writes it to disk after the databases and documents.
std::string ProfileText(const Model& m, const std::filesystem::path& folder, Rng rng) {
  const Person& admin = m.Admin();
  IniDocument ini = SiteProfileFolders(folder);
  ini.Set("User", "AcctID", admin.empNo);
  ini.Set("User", "FullName", admin.name);
  ini.Set("User", "JobTitle", admin.title);
  ini.Set("User", "UserClass", admin.cls);
  for (int i = 5; i <= 13; ++i) ini.Set("User", "Info" + std::to_string(i), "");
  // Matches the role of kCrew's first post; change the two together.
  ini.Set("User", "AccessLevel", "2");
  ini.Set("User", "UserDate", "");
  ini.Set("User", "EMailAddr", admin.email);
  ini.Set("User", "MultiInst", "1");

  SetSiteFlags(ini);
  if (m.dayFirst) {
    ini.Set("Flags", "DateFmt", "DD/MM/YYYY");
    ini.Set("System", "ShortDateFormat", "dd/MM/yyyy");
  }

  ini.Set("Inventory", "Version", "Version 2.3");
  ini.Set("Mail", "RelayHost", "");
  ini.Set("Mail", "RelayPort", "");
  ini.Set("Mail", "RelayUser", "");
  ini.Set("Mail", "RelayPassword", "");
  ini.Set("Mail", "Tls", "auto");
  ini.Set("Mail", "FromAddress", "maintenance@" + m.companyDomain);

  const std::string town = TownNames()[rng.Below(TownNames().size())];
  // Kept in a variable because the company lines and the support line must show the same number.
  const std::string phone = Phone(rng);
  // The position decides the key: the town at index 3 becomes Line4. Unused lines stay as empty
  // strings so that the later ones keep their numbers.
  const std::string lines[9] = {
      m.companyName + " Inc.",
      std::to_string(100 + rng.Below(900)) + " " + StreetNames()[rng.Below(StreetNames().size())],
      "",
      town,
      kStates[rng.Below(std::size(kStates))],
      std::to_string(40000 + rng.Below(20000)),
      phone,
      Phone(rng),
      "www." + m.companyDomain};
  for (int i = 0; i < 9; ++i) ini.Set("Company", "Line" + std::to_string(i + 1), lines[i]);
  ini.Set("Support", "Line1", admin.name);
  // Joins the company's number and the administrator's extension, as in "555-0142 x2100".
  ini.Set("Support", "Line2", phone + " " + admin.phone);
  ini.Set("Support", "Line3", Phone(rng));
  ini.Set("Support", "Line4", "maintenance@" + m.companyDomain);

  // Made-up values for the constants the host and the add-ins share; a
  // real installation puts in its own.
  constexpr std::string_view kAlnum = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  // Like kAlnum without the small letters; both leave out I, O, 0 and 1, which are easily confused
  // in print.
  constexpr std::string_view kUpper = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  ini.Set("Constants", "DatabasePassword", Secret(rng, 20, kAlnum));
  ini.Set("Constants", "AccessTag", Secret(rng, 5, kAlnum));
  ini.Set("Constants", "OverrideKey", Secret(rng, 7, kAlnum));
  ini.Set("Constants", "ReservationKey", Secret(rng, 6, kAlnum));
  ini.Set("Constants", "Identify", "demo-" + Secret(rng, 12, kUpper));
  ini.Set("Constants", "Author1",
          std::string(LastNames()[rng.Below(LastNames().size())]) + " Software Works");
  ini.Set("Constants", "Author2", "DEMO");
  ini.Set("Constants", "Author3", "1.0");
  ini.Set("Constants", "Register1", "Palveron");
  ini.Set("Constants", "Register2", "Version 1.0");
  ini.Set("Constants", "Cert", Secret(rng, 7, kUpper));
  // Four groups of five joined by hyphens, 23 characters in all.
  ini.Set("Constants", "CertDet",
          Secret(rng, 5, kUpper) + "-" + Secret(rng, 5, kUpper) + "-" + Secret(rng, 5, kUpper) +
              "-" + Secret(rng, 5, kUpper));
  ini.Set("Constants", "LegalNotice",
          "Demonstration installation: every company, person and record in it is made up.");
  ini.Set("Constants", "ContactLine", "Questions: maintenance@" + m.companyDomain);

  // The leading semicolon makes the first line an INI comment.
  return "; Host profile of a Palveron demo site. Made-up values; keep it private.\n" +
         ini.Serialize();
}

}  // namespace host::demo
