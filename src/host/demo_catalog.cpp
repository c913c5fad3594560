// The demo site's catalogue: made-up machines, lines, maintenance tasks,
// spare parts, failures, requests, codes, safety texts and names. Texts are
// stored as the program stores them: codes and list values in capitals, no
// apostrophes.
#include <algorithm>
#include <string_view>

#include "host/demo_model.h"

namespace host::demo {

namespace {

// Holds the constant tables from which the demo site is generated and hands them out as read-only
// spans. Rows refer to each other by text: lines name machine codes, tasks and failures name
// machines, components and part categories, and tasks also name safety texts and contractor
// trades. Nothing here checks these links, so renaming a code means changing every table that uses
// it. Positions matter too, since equipment stores the index of its machine kind and component.
// The vectors are filled during static initialization, so code in another source file must not
// read them from its own static initializers.
const std::vector<MachineKind> kMachines = {
    {"PRESS",
     "STAMPING PRESS",
     "STROKES",
     3000,
     9000,
     2,
     5,
     {{"HYD", "HYDRAULIC POWER UNIT"},
      {"MTR", "MAIN DRIVE MOTOR"},
      {"CLB", "CLUTCH AND BRAKE"},
      {"LUB", "CENTRAL LUBRICATION SYSTEM"}},
     {"ARLEN PRESSWORKS", "STOLBERG MACHINE"}},
    {"CONV",
     "BELT CONVEYOR",
     "HOURS",
     14,
     22,
     1,
     3,
     {{"MTR", "DRIVE MOTOR"}, {"GBX", "REDUCTION GEARBOX"}, {"BLT", "CONVEYOR BELT"}},
     {"TRAXA CONVEYING", "BELMONT HANDLING"}},
    {"CNC",
     "CNC MACHINING CENTER",
     "HOURS",
     12,
     20,
     2,
     4,
     {{"SPN", "SPINDLE CARTRIDGE"},
      {"CLT", "COOLANT SYSTEM"},
      {"AXS", "AXIS SERVO DRIVES"},
      {"ATC", "AUTOMATIC TOOL CHANGER"}},
     {"KORVAN MACHINE TOOLS", "HALDEN PRECISION"}},
    {"ROBOT",
     "WELDING ROBOT",
     "HOURS",
     14,
     21,
     1,
     4,
     {{"CTL", "ROBOT CONTROLLER"}, {"TRC", "WELDING TORCH"}, {"JNT", "JOINT REDUCERS"}},
     {"OPTERA AUTOMATION", "VEXLIN ROBOTICS"}},
    {"COMP",
     "ROTARY SCREW AIR COMPRESSOR",
     "HOURS",
     16,
     24,
     1,
     3,
     {{"AIR", "AIR END"},
      {"MTR", "DRIVE MOTOR"},
      {"DRY", "REFRIGERATED AIR DRYER"},
      {"FLT", "INTAKE FILTER HOUSING"}},
     {"BRISK AIR SYSTEMS", "NORDAIRE"}},
    {"PUMP",
     "CENTRIFUGAL PUMP",
     "HOURS",
     10,
     24,
     1,
     3,
     {{"IMP", "IMPELLER"}, {"SEAL", "MECHANICAL SEAL"}, {"MTR", "PUMP MOTOR"}},
     {"HELIX FLOW", "CARRADINE PUMPS"}},
    {"OVEN",
     "CONVECTION CURE OVEN",
     "HOURS",
     12,
     20,
     1,
     3,
     {{"BRN", "GAS BURNER"}, {"FAN", "RECIRCULATION FAN"}, {"TC", "TEMPERATURE CONTROLLER"}},
     {"THERMOLINE OVENS"}},
    {"PACK",
     "CASE PACKER",
     "CYCLES",
     4000,
     12000,
     2,
     6,
     {{"HEAD", "PICK AND PLACE HEAD"},
      {"GLUE", "HOT MELT GLUE UNIT"},
      {"PNEU", "PNEUMATIC VALVE MANIFOLD"}},
     {"QUADRA PACKAGING", "MERIDIAN PACK SYSTEMS"}},
    {"CHILL",
     "PROCESS WATER CHILLER",
     "HOURS",
     8,
     24,
     1,
     3,
     {{"CMP", "REFRIGERANT COMPRESSOR"}, {"CND", "CONDENSER COIL"}, {"PMP", "CHILLED WATER PUMP"}},
     {"FROSTLINE COOLING"}},
    {"AHU",
     "AIR HANDLING UNIT",
     "HOURS",
     16,
     24,
     0.5,
     2,
     {{"FAN", "SUPPLY FAN"}, {"FLT", "FILTER BANK"}, {"COIL", "HEATING COIL"}},
     {"AEROVENT", "CLIMAFLO"}},
    {"BOIL",
     "STEAM BOILER",
     "HOURS",
     6,
     20,
     0.5,
     2,
     {{"BRN", "BURNER ASSEMBLY"}, {"FWP", "FEEDWATER PUMP"}, {"SV", "SAFETY VALVES"}},
     {"KESSLING BOILERWORKS"}},
    {"FORK",
     "ELECTRIC FORKLIFT",
     "HOURS",
     5,
     12,
     1,
     4,
     {{"BAT", "TRACTION BATTERY"}, {"MAST", "MAST AND LIFT CHAINS"}, {"BRK", "BRAKE SYSTEM"}},
     {"LIFTMOR", "DOCKSTAR TRUCKS"}},
};

// Each entry in the machine list makes one machine, so a repeated code is intended: the stamping
// line gets PRESS-01 to PRESS-03, CONV-01 and ROBOT-01. The paint line names CONV twice, apart
// from each other, and still gets CONV-01 and CONV-02, because the numbering counts per code. The
// utilities row must stay last, as BuildEquipment gives the last row to every plant and draws the
// others at random. Moving rows also changes the cost centre numbers, which are made from the
// row's position. PACK is both a line code and a machine code; the two are looked up separately.
const std::vector<LineKind> kLines = {
    {"STAMP", "STAMPING LINE", {"PRESS", "PRESS", "PRESS", "CONV", "ROBOT"}},
    {"WELD", "WELDING LINE", {"ROBOT", "ROBOT", "ROBOT", "CONV", "CHILL"}},
    {"MACH", "MACHINING CELL", {"CNC", "CNC", "CNC", "CONV", "PUMP"}},
    {"PAINT", "PAINT FINISHING LINE", {"OVEN", "CONV", "AHU", "PUMP", "CONV"}},
    {"PACK", "PACKAGING LINE", {"PACK", "PACK", "CONV", "CONV", "ROBOT"}},
    {"SHIP", "SHIPPING AND RECEIVING", {"FORK", "FORK", "FORK", "CONV"}},
    {"UTIL", "PLANT UTILITIES", {"COMP", "COMP", "CHILL", "BOIL", "PUMP", "AHU"}},
};

// These seven names are the keys of the safety texts. Each must equal the first column of a row in
// kSafety letter for letter, as the tasks store only the name. Changing the wording here without
// changing it there leaves tasks pointing at a text that does not exist.
constexpr const char* kLoto = "LOCKOUT TAGOUT";
constexpr const char* kArc = "ELECTRICAL WORK";
constexpr const char* kPpe = "GENERAL PPE";
// Shared by compressed air, refrigerant and boiler tasks, so the kSafety text under this name
// speaks of systems under pressure in general and not of one medium.
constexpr const char* kPressure = "PRESSURE SYSTEMS";
// Given to the gas burner and hot glue tasks as well as to the welding torch. The kSafety text
// under this name therefore starts with hot surfaces and molten material before it comes to
// welding permits.
constexpr const char* kHot = "HOT WORK";
constexpr const char* kChem = "CHEMICAL HANDLING";
// Only the air handling unit's filter change uses this name. If that task goes, the constant and
// its kSafety row have no user left in these tables.
constexpr const char* kHeight = "WORKING AT HEIGHT";

// The number in brackets is part of the stored text and orders the priorities when they are
// compared as text: "(2) HIGH" comes before "(3) NORMAL", and that before "(4) LOW". A new value
// needs a number that fits this order.
constexpr const char* kN = "(3) NORMAL";
constexpr const char* kH = "(2) HIGH";
constexpr const char* kL = "(4) LOW";

// The target, third in a row, has several forms: PRESS is a machine kind, PRESS.HYD one of its
// components, *.MTR that component on whatever kind has it, INV:MOTOR a part category, and CON and
// MULTI stand apart from single machines. Each row fills either the employee class or the
// contractor trade, never both; a trade must appear in kCompanies. In the parts list, OIL-HYD:60
// is a category from kParts with a quantity, while a leading minus marks a plain part written with
// its own price, as in -SHOP RAGS:1:4.50. A bar separates the work steps.
const std::vector<TaskTemplate> kTasks = {
    // Stamping presses.
    {"INSPECT PRESS CLUTCH AND BRAKE", "PREVENTIVE", "PRESS", 1, "30", 90, "MECHANIC", "", kH, "",
     kLoto, "",
     "Lock out the press and release flywheel energy|Measure the brake stopping time and compare "
     "it with the chart on the guard|Inspect the friction linings for wear and glazing|Check the "
     "air pressure at the clutch valve|Record the results and return the press to production",
     true},
    {"CHANGE HYDRAULIC OIL AND FILTERS", "PREVENTIVE", "PRESS.HYD", 4, "1500000", 240, "MECHANIC",
     "", kN, "OIL-HYD:60,FILTER-HYD:2,-SHOP RAGS:1:4.50", kLoto, "",
     "Drain the reservoir while the oil is warm|Replace the return and pressure filters|Clean the "
     "reservoir and the magnetic plug|Refill with new oil through a filter cart|Bleed the system "
     "and check for leaks",
     true},
    {"LUBRICATE PRESS GIBS AND CONNECTIONS", "LUBRICATION", "PRESS", 1, "7", 30, "MECHANIC", "", kN,
     "GREASE:2", kLoto, "",
     "Grease the gibs, the connection points and the slide adjustment|Wipe off excess grease|Check "
     "the lube lines for damage",
     true},
    {"CALIBRATE PRESS TONNAGE MONITOR", "CALIBRATION", "PRESS", 3, "1", 120, "", "CAL", kN, "",
     kLoto, "",
     "Install the calibrated load cells under the slide|Compare the monitor readings at three "
     "loads|Adjust the channel gains and issue the certificate",
     true},
    {"VERIFY DIE ALIGNMENT AFTER CLUTCH SERVICE", "INSPECTION", "PRESS", 5, "0", 45, "MECHANIC", "",
     kN, "", kLoto, "",
     "Check the die set parallelism with a dial indicator|Check the shut height|Run ten strokes "
     "in inch mode and inspect the first part",
     true},
    {"RETORQUE HYDRAULIC FITTINGS AFTER OIL CHANGE", "INSPECTION", "PRESS.HYD", 5, "0", 30,
     "MECHANIC", "", kN, "", kLoto, "",
     "Retorque the pump and valve block fittings|Check the hoses for chafing", true},
    // Conveyors.
    {"INSPECT CONVEYOR BELT TRACKING AND SPLICES", "INSPECTION", "CONV", 6, "1|2", 30, "MECHANIC",
     "", kN, "", kLoto, "",
     "Check that the belt runs centred on the head and tail pulleys|Inspect the splices for "
     "lifting or cracks|Adjust the take-up if needed",
     false},
    {"LUBRICATE CONVEYOR BEARINGS", "LUBRICATION", "CONV", 1, "14", 30, "MECHANIC", "", kN,
     "GREASE:1", kPpe, "", "Grease all pillow block bearings|Listen for noisy bearings and report",
     false},
    {"CHANGE GEARBOX OIL", "PREVENTIVE", "CONV.GBX", 4, "5000", 90, "MECHANIC", "", kN,
     "OIL-GEAR:8", kLoto, "",
     "Drain the gearbox|Flush and refill to the sight glass|Check the breather", true},
    {"REPLACE CONVEYOR DRIVE BELTS", "PREVENTIVE", "CONV.BLT", 3, "2", 120, "MECHANIC", "", kL,
     "BELT:2", kLoto, "",
     "Remove the guard|Replace the V-belts as a set|Tension and align the sheaves", true},
    {"CHECK BELT TENSION AFTER GEARBOX SERVICE", "INSPECTION", "CONV", 5, "0", 20, "MECHANIC", "",
     kN, "", kLoto, "", "Check the belt tension and the sheave alignment", false},
    // Machining centres.
    {"CHECK SPINDLE VIBRATION AND TEMPERATURE", "PREDICTIVE", "CNC.SPN", 1, "30", 30,
     "CONTROLS TECH", "", kN, "", kPpe, "",
     "Run the spindle warm-up program|Take vibration readings at three speeds|Record the bearing "
     "temperature and compare with the baseline",
     false},
    {"CLEAN AND REFILL COOLANT SUMP", "PREVENTIVE", "CNC.CLT", 2, "15", 120, "MECHANIC", "", kN,
     "COOLANT:20,FILTER-COOL:1", kChem, "",
     "Pump out the old coolant|Remove chips and sludge from the sump|Refill and check the "
     "concentration with the refractometer",
     true},
    {"CHECK AXIS BACKLASH AND BALLBAR TEST", "CALIBRATION", "CNC", 3, "1", 180, "", "CNC", kN, "",
     kPpe, "", "Run the ballbar test on all planes|Adjust backlash compensation|Issue the report",
     true},
    {"GREASE TOOL CHANGER CAM AND GRIPPERS", "LUBRICATION", "CNC.ATC", 1, "90", 45, "MECHANIC", "",
     kN, "GREASE:1", kLoto, "", "Grease the cam track|Check the gripper fingers and springs", true},
    {"WEEKLY CHIP REMOVAL AND WIPE-DOWN", "PREVENTIVE", "CNC", 1, "7", 30, "MECHANIC", "", kL, "",
     kPpe, "", "Empty the chip bins|Wipe the way covers and the windows|Check the way lube level",
     false},
    // Robots.
    {"BACKUP ROBOT PROGRAMS AND CHECK BATTERY", "PREVENTIVE", "ROBOT.CTL", 1, "180", 45,
     "CONTROLS TECH", "", kN, "BATTERY:1", kArc, "",
     "Save all programs to the plant server|Replace the memory battery with the power on|Check "
     "the fan filters of the cabinet",
     false},
    {"REPLACE WELDING TORCH LINER AND TIPS", "PREVENTIVE", "ROBOT.TRC", 1, "14", 30,
     "CONTROLS TECH", "", kN, "TIP:10,LINER:1", kHot, "",
     "Replace the liner and the contact tips|Check the nozzle for spatter|Run the TCP check", true},
    {"CHANGE JOINT REDUCER GREASE", "LUBRICATION", "ROBOT.JNT", 4, "10000", 240, "MECHANIC", "", kN,
     "GREASE-ROBOT:2", kLoto, "",
     "Purge the old grease from all six axes|Run the axes to settle the grease", true},
    // Compressors.
    {"COMPRESSOR 2000 HOUR SERVICE", "PREVENTIVE", "COMP", 4, "2000", 180, "", "COMP", kN,
     "FILTER-AIR:1,FILTER-OIL:1,SEPARATOR:1,OIL-COMP:20", kPressure, "",
     "Change the oil, the oil filter, the air filter and the separator|Check the belts and the "
     "couplings|Record the discharge temperature and pressure",
     true},
    {"DRAIN AND CHECK AIR DRYER", "INSPECTION", "COMP.DRY", 6, "3|4", 20, "MECHANIC", "", kN, "",
     kPressure, "", "Test the condensate drain|Check the dew point reading", false},
    {"RUN TEST AND LEAK CHECK AFTER SERVICE", "INSPECTION", "COMP", 5, "0", 30, "MECHANIC", "", kN,
     "", kPressure, "", "Run loaded for thirty minutes|Check for oil and air leaks", false},
    {"MEASURE MOTOR INSULATION RESISTANCE", "PREDICTIVE", "*.MTR", 1, "180", 45, "ELECTRICIAN", "",
     kN, "", kArc, "",
     "Isolate the motor at the starter|Measure the insulation resistance phase to ground|Record "
     "and compare with the last reading",
     true},
    // Pumps.
    {"CHECK PUMP SEAL FOR LEAKS", "INSPECTION", "PUMP.SEAL", 1, "14", 15, "MECHANIC", "", kN, "",
     kPpe, "", "Check the seal area for drips|Check the bearing housing temperature", false},
    {"VIBRATION ANALYSIS - PUMP SET", "PREDICTIVE", "PUMP", 2, "10", 30, "", "VIB", kN, "", kPpe,
     "", "Take readings at the motor and pump bearings|Trend and report", false},
    {"LUBRICATE PUMP MOTOR BEARINGS", "LUBRICATION", "PUMP.MTR", 1, "60", 20, "MECHANIC", "", kN,
     "GREASE:1", kPpe, "", "Grease both bearings with the motor running|Check the drain plugs",
     false},
    // Ovens.
    {"INSPECT AND TUNE GAS BURNER", "PREVENTIVE", "OVEN.BRN", 3, "1", 180, "", "BOILER", kH, "",
     kHot, "", "Check the flame safeguard|Test the gas valve train|Adjust the combustion", true},
    {"VERIFY OVEN TEMPERATURE UNIFORMITY", "CALIBRATION", "OVEN.TC", 2, "1", 120, "CONTROLS TECH",
     "", kN, "", kPpe, "",
     "Run the survey with nine thermocouples|Record and compare with the limits", true},
    {"CLEAN OVEN RECIRCULATION FAN", "PREVENTIVE", "OVEN.FAN", 1, "90", 90, "MECHANIC", "", kN,
     "-CLEANING SOLVENT:2:8.75", kLoto, "", "Clean the fan wheel|Check the bearings and the belt",
     true},
    // Case packers.
    {"CHECK PACKER VACUUM CUPS AND GRIPPERS", "INSPECTION", "PACK.HEAD", 1, "7", 30, "MECHANIC", "",
     kN, "CUP:4", kLoto, "", "Replace torn vacuum cups|Check the vacuum level", true},
    {"CLEAN GLUE TANK AND REPLACE NOZZLE FILTER", "PREVENTIVE", "PACK.GLUE", 4, "250000", 60,
     "CONTROLS TECH", "", kN, "FILTER-GLUE:1", kHot, "",
     "Drain and clean the glue tank|Replace the nozzle filters|Check the hose temperatures", true},
    {"TEST PACKER SAFETY INTERLOCKS", "SAFETY", "PACK", 2, "1", 45, "ELECTRICIAN", "", kH, "", kArc,
     "", "Test every guard door switch|Test the light curtain|Record the stop times", true},
    // Chillers.
    {"CLEAN CHILLER CONDENSER COIL", "PREVENTIVE", "CHILL.CND", 1, "30", 90, "MECHANIC", "", kN,
     "-COIL CLEANER:1:12.90", kChem, "11/01-03/31",
     "Isolate the fans|Wash the coil with coil cleaner from the inside out|Straighten bent fins",
     false},
    {"CHILLER REFRIGERANT LEAK CHECK", "INSPECTION", "CHILL.CMP", 1, "90", 60, "", "HVAC", kN, "",
     kPressure, "", "Leak test all joints|Record the charge and the pressures", false},
    {"CHECK CHILLED WATER PUMP", "INSPECTION", "CHILL.PMP", 6, "2|5", 20, "MECHANIC", "", kN, "",
     kPpe, "", "Check the seal and the coupling|Record the pressures", false},
    // Air handling units.
    {"REPLACE AHU FILTERS", "PREVENTIVE", "AHU.FLT", 1, "90", 60, "MECHANIC", "", kN,
     "FILTER-PANEL:6", kHeight, "", "Replace the panel filters|Record the pressure drop", false},
    {"CHECK AHU FAN BELTS AND BEARINGS", "INSPECTION", "AHU.FAN", 1, "30", 30, "MECHANIC", "", kN,
     "", kLoto, "", "Check the belt tension and wear|Listen to the bearings", false},
    {"FLUSH HEATING COIL AND CHECK ANTIFREEZE", "PREVENTIVE", "AHU.COIL", 1, "30", 45, "MECHANIC",
     "", kN, "", kChem, "04/15-10/15", "Check the glycol concentration|Bleed air from the coil",
     false},
    // Boilers.
    {"BOILER ANNUAL INSPECTION", "INSPECTION", "BOIL", 3, "1", 480, "", "BOILER", kH, "", kPressure,
     "",
     "Open the fireside and the waterside for the inspector|Replace the gaskets|Close up and test",
     true},
    {"TEST BOILER SAFETY VALVES", "SAFETY", "BOIL.SV", 1, "90", 60, "MECHANIC", "", kH, "",
     kPressure, "05/01-09/30", "Lift each valve with the lever|Record the set pressure tag", false},
    {"BLOW DOWN BOILER AND TEST WATER", "PREVENTIVE", "BOIL", 1, "7", 30, "MECHANIC", "", kN, "",
     kPressure, "05/01-09/30",
     "Blow down the bottom and the water column|Test hardness and sulfite", false},
    // Forklifts.
    {"FORKLIFT 250 HOUR SERVICE", "PREVENTIVE", "FORK", 4, "250", 90, "MECHANIC", "", kN,
     "OIL-HYD:4,FILTER-HYD:1", kPpe, "",
     "Check the hydraulic oil and the filter|Check the tyres and the horn|Check the seat switch",
     true},
    {"CHECK BATTERY WATER AND CLEAN TERMINALS", "PREVENTIVE", "FORK.BAT", 6, "1|6", 20, "MECHANIC",
     "", kN, "", kChem, "", "Top up the cells with distilled water|Clean and protect the terminals",
     true},
    {"INSPECT MAST CHAINS AND FORKS", "SAFETY", "FORK.MAST", 2, "1", 30, "MECHANIC", "", kH, "",
     kPpe, "", "Measure the chain stretch|Check the fork heels for wear and cracks", true},
    // Any machine.
    {"THERMOGRAPHIC SURVEY OF ELECTRICAL PANEL", "PREDICTIVE", "*", 3, "1", 60, "", "ELECTRICAL",
     kN, "", kArc, "",
     "Open the panel under permit|Scan all terminations under load|Report hot spots", false},
    {"ANNUAL ELECTRICAL SAFETY INSPECTION", "SAFETY", "*", 3, "1", 60, "ELECTRICIAN", "", kN, "",
     kArc, "", "Check the grounding|Test the RCD devices|Check the labels and the cable glands",
     true},
    {"CHECK GUARDS AND EMERGENCY STOPS", "SAFETY", "*", 2, "5", 20, "ELECTRICIAN", "", kH, "", kPpe,
     "", "Test every emergency stop|Check the fixed guards are in place", false},
    {"GENERAL CLEANING AND INSPECTION", "INSPECTION", "*", 6, "4|3", 30, "MECHANIC", "", kL,
     "-SHOP RAGS:1:4.50", kPpe, "", "Clean the machine|Look for leaks, loose bolts and damage",
     false},
    // Spare parts in the stores.
    {"CYCLE COUNT SPARE PART", "INSPECTION", "INV:*", 1, "90", 15, "PLANNER", "", kL, "", "", "",
     "Count the stock at every location|Correct the record and report differences", false},
    {"ROTATE SHAFT OF STORED MOTOR", "PREVENTIVE", "INV:MOTOR", 1, "30", 10, "MECHANIC", "", kL, "",
     "", "", "Turn the shaft by hand ten turns|Check the storage bag is closed", false},
    {"CHECK SHELF LIFE OF LUBRICANT", "INSPECTION", "INV:LUBRICANT", 2, "1", 20, "PLANNER", "", kL,
     "", kChem, "", "Check the fill dates|Move old stock to the front", false},
    // Contractors.
    {"REVIEW SERVICE CONTRACT AND RATES", "ADMINISTRATIVE", "CON", 3, "1", 60, "PLANNER", "", kL,
     "", "", "", "Review the service reports of the year|Agree the rates for the next year", false},
    {"VERIFY CONTRACTOR INSURANCE CERTIFICATE", "ADMINISTRATIVE", "CON", 3, "1", 15, "PLANNER", "",
     kN, "", "", "", "Request the current certificate|File it with the contract", false},
    // Rounds over several machines.
    {"MONTHLY FIRE EXTINGUISHER ROUND", "SAFETY", "MULTI", 2, "1", 60, "MECHANIC", "", kN,
     "SAFETY-TAG:6", "", "", "Check the gauge and the seal of each extinguisher|Sign the tag",
     false},
    {"QUARTERLY LOCKOUT POINT AUDIT", "SAFETY", "MULTI", 1, "90", 90, "ELECTRICIAN", "", kN, "",
     kLoto, "", "Check every isolation point against the lockout procedure|Renew faded labels",
     false},
    {"COMPRESSED AIR LEAK WALK", "INSPECTION", "MULTI", 6, "2|2", 60, "MECHANIC", "", kL,
     "-LEAK TAGS:10:0.35", kPpe, "",
     "Walk the line with the ultrasonic detector|Tag every leak found", false},
    {"SEMIANNUAL ULTRASONIC BEARING SURVEY", "PREDICTIVE", "MULTI", 1, "180", 120, "", "VIB", kN,
     "", kPpe, "", "Take readings on every bearing of the route|Report the trend", false},
};

// Tasks and failures ask for parts by the category in the third column, not by item number. A
// category may have several items, as BELT has the B48 and A42 belts, but losing its last row
// would leave the lists that name it without a match. The first BEARING row has a second role:
// BuildStock prices its extra bearings from it and does not check that one exists. Item numbers
// must be unique and must not run into the generated ones, BRG-6206-2RS to BRG-6220-2RS. The unit
// L gives an item larger quantities on hand than EA does.
const std::vector<PartTemplate> kParts = {
    {"LUB-EP2-400G", "EP2 LITHIUM GREASE CARTRIDGE 400G", "GREASE", 6.80, "EA"},
    {"LUB-ROBOT-1KG", "ROBOT REDUCER GREASE 1KG", "GREASE-ROBOT", 48.00, "EA"},
    {"LUB-HYD-ISO46", "HYDRAULIC OIL ISO VG 46", "OIL-HYD", 4.10, "L"},
    {"LUB-GEAR-ISO220", "GEAR OIL ISO VG 220", "OIL-GEAR", 5.60, "L"},
    {"LUB-COMP-SYN", "SYNTHETIC COMPRESSOR OIL", "OIL-COMP", 12.40, "L"},
    {"CHM-COOLANT-SS", "SEMI-SYNTHETIC CUTTING FLUID CONCENTRATE", "COOLANT", 7.90, "L"},
    {"FLT-HYD-10MIC", "HYDRAULIC RETURN FILTER 10 MICRON", "FILTER-HYD", 38.50, "EA"},
    {"FLT-AIR-CMP", "COMPRESSOR AIR INTAKE FILTER", "FILTER-AIR", 64.00, "EA"},
    {"FLT-OIL-CMP", "COMPRESSOR OIL FILTER", "FILTER-OIL", 41.20, "EA"},
    {"FLT-SEP-CMP", "AIR OIL SEPARATOR ELEMENT", "SEPARATOR", 152.00, "EA"},
    {"FLT-COOL-BAG25", "COOLANT BAG FILTER 25 MICRON", "FILTER-COOL", 9.75, "EA"},
    {"FLT-PANEL-24X24", "PLEATED PANEL FILTER 24X24X2 MERV 13", "FILTER-PANEL", 14.30, "EA"},
    {"FLT-GLUE-NOZ", "HOT MELT NOZZLE FILTER", "FILTER-GLUE", 22.00, "EA"},
    {"BLT-V-B48", "V-BELT B48", "BELT", 18.90, "EA"},
    {"BLT-V-A42", "V-BELT A42", "BELT", 14.60, "EA"},
    {"BLT-SPLICE-KIT", "CONVEYOR BELT SPLICE KIT", "BELT-SPLICE", 95.00, "EA"},
    {"CHN-RS60-10FT", "ROLLER CHAIN RS60 10 FT", "CHAIN", 74.00, "EA"},
    {"BRG-6204-2RS", "BALL BEARING 6204 2RS", "BEARING", 7.20, "EA"},
    {"BRG-6205-2RS", "BALL BEARING 6205 2RS", "BEARING", 8.10, "EA"},
    {"BRG-6308-ZZ", "BALL BEARING 6308 ZZ", "BEARING", 21.40, "EA"},
    {"BRG-UCP208", "PILLOW BLOCK BEARING UCP208", "BEARING", 36.90, "EA"},
    {"SEL-MECH-35MM", "MECHANICAL SEAL 35MM", "SEAL", 186.00, "EA"},
    {"SEL-ORING-KIT", "O-RING ASSORTMENT KIT", "SEAL", 42.00, "EA"},
    {"WLD-TIP-045", "CONTACT TIP 0.045 IN", "TIP", 1.20, "EA"},
    {"WLD-LINER-15FT", "TORCH LINER 15 FT", "LINER", 28.00, "EA"},
    {"PNE-CUP-40MM", "VACUUM CUP 40MM NITRILE", "CUP", 7.40, "EA"},
    {"PNE-VALVE-5-2", "SOLENOID VALVE 5/2 24VDC", "PNEUMATIC", 88.00, "EA"},
    {"ELC-BAT-3V6", "CONTROLLER BACKUP BATTERY 3.6V", "BATTERY", 19.00, "EA"},
    {"ELC-FUSE-30A", "FUSE CLASS CC 30A", "FUSE", 9.80, "EA"},
    {"ELC-FUSE-10A", "FUSE CLASS CC 10A", "FUSE", 8.90, "EA"},
    {"ELC-PROX-M18", "INDUCTIVE PROXIMITY SENSOR M18", "SENSOR", 54.00, "EA"},
    {"ELC-PHOTO-EYE", "RETROREFLECTIVE PHOTO EYE", "SENSOR", 112.00, "EA"},
    {"ELC-CONT-32A", "CONTACTOR 32A 24VDC COIL", "CONTACTOR", 96.00, "EA"},
    {"ELC-LED-TUBE", "LED TUBE 4 FT", "LAMP", 11.50, "EA"},
    {"MTR-5HP-TEFC", "MOTOR 5 HP 1800 RPM TEFC", "MOTOR", 610.00, "EA"},
    {"MTR-1HP-TEFC", "MOTOR 1 HP 1800 RPM TEFC", "MOTOR", 285.00, "EA"},
    {"HYD-HOSE-08-36", "HYDRAULIC HOSE ASSEMBLY 1/2 IN X 36 IN", "HOSE", 46.00, "EA"},
    {"GSK-FLANGE-4IN", "FLANGE GASKET 4 IN", "GASKET", 5.60, "EA"},
    {"SAF-EXT-TAG", "FIRE EXTINGUISHER INSPECTION TAG", "SAFETY-TAG", 0.40, "EA"},
    {"LUB-WAY-68", "WAY LUBRICANT ISO VG 68", "LUBRICANT", 6.30, "L"},
    {"LUB-FOOD-GRS", "FOOD GRADE GREASE 400G", "LUBRICANT", 9.40, "EA"},
};

const std::vector<PartTemplate> kPlainParts = {
    {"SHOP RAGS", "", "-", 4.50, ""},         {"CLEANING SOLVENT", "", "-", 8.75, ""},
    {"CABLE TIES", "", "-", 3.20, ""},        {"THREAD LOCKER", "", "-", 11.90, ""},
    {"FREIGHT", "", "COST", 45.00, ""},       {"OUTSIDE MACHINING", "", "COST", 380.00, ""},
    {"CRANE RENTAL", "", "COST", 650.00, ""}, {"WASTE OIL DISPOSAL", "", "COST", 85.00, ""},
};

// Each row ties a machine kind, and a component where one is named, to a failure code from
// kFailureCodes and two possible causes from kRootCauses, separated by a comma. An empty component
// means the fault belongs to the machine as a whole. The component named may be absent on a given
// machine, because BuildEquipment keeps only some of a kind's components. Parts use the
// category:quantity form of the tasks, so BEARING:1,OIL-GEAR:8 is one bearing and eight units of
// gear oil. The remark describes the finished repair and should agree with that list.
const std::vector<FailureTemplate> kFailures = {
    {"PRESS", "HYD", "HYDRAULIC LEAK AT RAM CYLINDER", "LEAK", "AGE,INSTALL",
     "Replaced the rod seal and the leaking hose. Tested under pressure, no leaks.",
     "HOSE:1,SEAL:1", 180, "MECHANIC"},
    {"PRESS", "CLB", "PRESS WILL NOT CYCLE - CLUTCH VALVE FAULT", "PNEU", "CONTAM,AGE",
     "Cleaned the clutch valve and replaced the coil. Checked the stopping time.", "PNEUMATIC:1",
     120, "ELECTRICIAN"},
    {"PRESS", "", "DIE PROTECTION SENSOR FAULT", "SENSOR", "OPER,AGE",
     "Replaced the damaged proximity sensor and rerouted the cable.", "SENSOR:1", 60,
     "CONTROLS TECH"},
    {"PRESS", "MTR", "MAIN MOTOR OVERLOAD TRIP", "ELEC", "OVERLOAD,LUB",
     "Found a dry motor bearing. Greased, checked the current draw.", "GREASE:1", 90,
     "ELECTRICIAN"},
    {"CONV", "BLT", "BELT MISTRACKING AND EDGE DAMAGE", "MISALIGN", "INSTALL,PM",
     "Realigned the tail pulley and trimmed the belt edge.", "", 90, "MECHANIC"},
    {"CONV", "", "DRIVE CHAIN BROKEN", "BELT", "LUB,AGE",
     "Replaced the chain and the worn sprocket. Lubricated.", "CHAIN:1", 120, "MECHANIC"},
    {"CONV", "GBX", "NOISY GEARBOX BEARING", "BRG", "LUB,AGE",
     "Replaced the output shaft bearing and the oil.", "BEARING:1,OIL-GEAR:8", 240, "MECHANIC"},
    {"CONV", "", "PHOTO EYE NOT DETECTING PARTS", "SENSOR", "CONTAM,OPER",
     "Cleaned and realigned the photo eye reflector.", "", 30, "ELECTRICIAN"},
    {"CNC", "SPN", "SPINDLE OVERHEAT ALARM", "OVERHEAT", "LUB,CONTAM",
     "Cleaned the spindle chiller filter and topped up the oil.", "", 90, "CONTROLS TECH"},
    {"CNC", "ATC", "TOOL CHANGER JAM", "JAM", "OPER,DESIGN",
     "Freed the pocket, reset the magazine and adjusted the home sensor.", "", 60, "MECHANIC"},
    {"CNC", "AXS", "AXIS SERVO FAULT", "CTRL", "CONTAM,AGE",
     "Replaced the encoder cable. Referenced the axis.", "", 150, "CONTROLS TECH"},
    {"CNC", "CLT", "COOLANT PUMP NOT RUNNING", "ELEC", "AGE,OVERLOAD",
     "Replaced the burnt contactor of the coolant pump.", "CONTACTOR:1", 60, "ELECTRICIAN"},
    {"ROBOT", "TRC", "WIRE FEED JAM", "JAM", "PM,SUPPLIER",
     "Replaced the liner and the drive rolls.", "LINER:1", 45, "CONTROLS TECH"},
    {"ROBOT", "", "COLLISION DETECTION STOP", "CTRL", "OPER,DESIGN",
     "Recovered the robot, checked the TCP and the fixture.", "", 60, "CONTROLS TECH"},
    {"ROBOT", "TRC", "TORCH CABLE WORN THROUGH", "WEAR", "DESIGN,AGE",
     "Replaced the torch cable and added a wear sleeve.", "", 90, "CONTROLS TECH"},
    {"COMP", "AIR", "HIGH DISCHARGE TEMPERATURE SHUTDOWN", "OVERHEAT", "PM,CONTAM",
     "Cleaned the cooler and changed the oil filter.", "FILTER-OIL:1", 120, "MECHANIC"},
    {"COMP", "", "OIL CARRYOVER IN AIR LINES", "LEAK", "AGE,PM", "Replaced the separator element.",
     "SEPARATOR:1", 90, "MECHANIC"},
    {"COMP", "DRY", "DRYER HIGH DEW POINT ALARM", "CTRL", "CONTAM,AGE",
     "Replaced the stuck condensate drain valve.", "PNEUMATIC:1", 60, "MECHANIC"},
    {"PUMP", "SEAL", "MECHANICAL SEAL LEAKING", "LEAK", "AGE,INSTALL",
     "Replaced the mechanical seal and the O-rings.", "SEAL:1", 150, "MECHANIC"},
    {"PUMP", "IMP", "PUMP CAVITATION NOISE", "VIB", "DESIGN,OPER",
     "Cleared the blocked suction strainer.", "", 60, "MECHANIC"},
    {"PUMP", "MTR", "MOTOR BEARING NOISE", "BRG", "LUB,AGE", "Replaced both motor bearings.",
     "BEARING:2", 180, "ELECTRICIAN"},
    {"OVEN", "BRN", "BURNER FLAME FAILURE LOCKOUT", "CTRL", "CONTAM,AGE",
     "Cleaned the flame rod and the ignitor. Reset the safeguard.", "", 60, "CONTROLS TECH"},
    {"OVEN", "FAN", "RECIRCULATION FAN VIBRATION", "VIB", "CONTAM,LUB",
     "Cleaned the fan wheel and rebalanced it.", "", 120, "MECHANIC"},
    {"PACK", "HEAD", "CASE JAM AT INFEED", "JAM", "OPER,SUPPLIER",
     "Cleared the jam and adjusted the infeed guide rails.", "", 30, "MECHANIC"},
    {"PACK", "GLUE", "GLUE NOT DISPENSING", "PNEU", "CONTAM,PM",
     "Replaced the clogged nozzle filter and the module.", "FILTER-GLUE:1", 60, "CONTROLS TECH"},
    {"PACK", "HEAD", "VACUUM CUP TORN", "WEAR", "AGE,OPER", "Replaced the torn cups.", "CUP:2", 20,
     "MECHANIC"},
    {"CHILL", "CMP", "HIGH HEAD PRESSURE TRIP", "OVERHEAT", "CONTAM,PM",
     "Washed the condenser coil and reset.", "", 90, "MECHANIC"},
    {"CHILL", "CMP", "LOW REFRIGERANT CHARGE", "LEAK", "AGE,INSTALL",
     "Found and brazed a leak, recharged the circuit.", "", 240, "MECHANIC"},
    {"AHU", "FAN", "SUPPLY FAN BELT BROKEN", "BELT", "PM,AGE",
     "Replaced the belts and aligned the sheaves.", "BELT:2", 60, "MECHANIC"},
    {"AHU", "", "DAMPER ACTUATOR STUCK", "CTRL", "AGE,CONTAM",
     "Freed the damper linkage and tested the actuator.", "", 45, "CONTROLS TECH"},
    {"BOIL", "", "LOW WATER CUTOFF TRIP", "CTRL", "CONTAM,PM",
     "Blew down and cleaned the float chamber.", "", 60, "MECHANIC"},
    {"BOIL", "FWP", "FEEDWATER PUMP SEAL LEAK", "LEAK", "AGE,CONTAM", "Replaced the pump seal.",
     "SEAL:1", 150, "MECHANIC"},
    {"FORK", "MAST", "HYDRAULIC HOSE BURST ON MAST", "LEAK", "AGE,OPER",
     "Replaced the hose and cleaned up the spill.", "HOSE:1,OIL-HYD:4", 90, "MECHANIC"},
    {"FORK", "BAT", "BATTERY NOT HOLDING CHARGE", "WEAR", "AGE,PM",
     "Equalised the battery and replaced a failed cell connector.", "", 60, "ELECTRICIAN"},
    {"FORK", "BRK", "BRAKE PEDAL SOFT", "WEAR", "PM,AGE", "Bled the brakes and adjusted the shoes.",
     "", 60, "MECHANIC"},
};

// Small jobs asked for by the people on the floor. The third column, which holds the project name
// in kProjects, stays empty here. The wording fits no particular machine kind, so unlike a failure
// a row carries no machine code.
const std::vector<RequestTemplate> kRequests = {
    {"INSTALL ADDITIONAL OUTLET AT WORKBENCH", "CORRECTIVE", "", 90, "ELECTRICIAN",
     "Operators need a 120 V outlet at the end of the bench."},
    {"REPAIR DOCK DOOR SEAL", "CORRECTIVE", "", 120, "MECHANIC",
     "The seal of the dock door is torn, cold air comes in."},
    {"MOUNT NEW SAFETY SIGNAGE", "SAFETY", "", 60, "MECHANIC",
     "Mount the new hearing protection signs at the entrances."},
    {"RELOCATE TOOL CABINET", "CORRECTIVE", "", 60, "MECHANIC",
     "Move the tool cabinet next to the new workstation."},
    {"FABRICATE PART RACK FOR LINE SIDE", "CORRECTIVE", "", 240, "MECHANIC",
     "Rack for four bins, see the sketch at the supervisor office."},
    {"REPLACE FLICKERING LIGHTS OVER LINE", "CORRECTIVE", "", 60, "ELECTRICIAN",
     "Three lights over the line are flickering."},
    {"ADJUST GUARD DOOR THAT DOES NOT CLOSE", "SAFETY", "", 45, "MECHANIC",
     "The guard door must be pushed hard to make the switch."},
    {"CHECK STRANGE NOISE DURING START-UP", "INSPECTION", "", 45, "MECHANIC",
     "Grinding noise for a few seconds after each start."},
};

// Uses the row type of kRequests, with the type always PROJECT and the third column filled. Rows
// with the same text there belong to one project, so both ENERGY REDUCTION rows must be spelled
// alike. PLANT MANAGER'S IMPROVEMENTS contains an apostrophe; code that puts it inside a quoted
// SQL literal has to double it, or the literal ends after MANAGER.
const std::vector<RequestTemplate> kProjects = {
    {"INSTALL LIGHT CURTAIN ON PRESS", "PROJECT", "MACHINE GUARDING", 960, "ELECTRICIAN",
     "Replace the two-hand control with a light curtain, see the risk assessment."},
    {"UPGRADE LINE CONTROLLER", "PROJECT", "LINE AUTOMATION", 2400, "CONTROLS TECH",
     "Replace the obsolete line controller and convert the program."},
    {"REPLACE HALL LIGHTING WITH LED", "PROJECT", "ENERGY REDUCTION", 1920, "ELECTRICIAN",
     "Replace the high bay lamps of the hall with LED fixtures."},
    {"ADD VARIABLE SPEED DRIVE TO CONVEYOR", "PROJECT", "ENERGY REDUCTION", 480, "ELECTRICIAN",
     "Add a drive so that the conveyor can run slower between batches."},
    {"NEW COMPRESSED AIR RING MAIN", "PROJECT", "PLANT MANAGER'S IMPROVEMENTS", 3600, "MECHANIC",
     "Install an aluminium ring main to cut the pressure drop."},
    {"PAINT WALKWAYS AND FLOOR MARKINGS", "PROJECT", "PLANT MANAGER'S IMPROVEMENTS", 960,
     "MECHANIC", "Repaint the pedestrian walkways and the forklift lanes."},
};

// Every code here is used by at least one row of kFailures, so removing one leaves failures with a
// code that has no description. Some codes look like keys of other tables: BELT and SENSOR are
// also part categories in kParts. The fields are separate, and renaming one does not call for
// renaming the other.
const std::vector<CodeRow> kFailureCodes = {
    {"BRG", "BEARING FAILURE"},
    {"ELEC", "ELECTRICAL FAULT"},
    {"LEAK", "FLUID OR AIR LEAK"},
    {"BELT", "BELT OR CHAIN FAILURE"},
    {"MISALIGN", "MISALIGNMENT"},
    {"OVERHEAT", "OVERHEATING"},
    {"SENSOR", "SENSOR OR SWITCH FAILURE"},
    {"JAM", "MATERIAL OR MECHANISM JAM"},
    {"WEAR", "WEAR BEYOND LIMIT"},
    {"CTRL", "CONTROL SYSTEM FAULT"},
    {"VIB", "EXCESSIVE VIBRATION"},
    {"PNEU", "PNEUMATIC FAILURE"},
};

// The causes that kFailures lists in pairs, such as LUB,AGE for a noisy gearbox bearing. A code
// must not contain a comma, since that is the separator there. UNKNOWN is in no failure's pair; it
// is there for a cause that was not determined.
const std::vector<CodeRow> kRootCauses = {
    {"LUB", "INADEQUATE LUBRICATION"},       {"OPER", "OPERATING ERROR"},
    {"DESIGN", "DESIGN DEFICIENCY"},         {"PM", "MISSED OR INADEQUATE PM"},
    {"AGE", "END OF SERVICE LIFE"},          {"CONTAM", "CONTAMINATION"},
    {"INSTALL", "IMPROPER INSTALLATION"},    {"OVERLOAD", "OVERLOAD"},
    {"SUPPLIER", "DEFECTIVE SUPPLIED PART"}, {"UNKNOWN", "CAUSE NOT DETERMINED"},
};

// The first column must match the safety constants above, which is how a task finds its text.
// There is one row for each of the seven constants, so an added constant needs a row here too.
// Neighbouring string literals are joined by the compiler without a space, so each piece that
// continues a sentence ends in a blank.
const std::vector<SafetyTemplate> kSafety = {
    {"LOCKOUT TAGOUT",
     "Isolate and lock out every energy source (electrical, hydraulic, pneumatic, stored and "
     "gravity) before work. Each worker applies a personal lock. Verify zero energy by trying a "
     "start before touching the machine."},
    {"ELECTRICAL WORK",
     "Work on energized parts only under a permit. Wear arc-rated clothing as the panel label "
     "requires. Test the voltage tester before and after use."},
    {"GENERAL PPE",
     "Safety glasses, hearing protection and safety shoes are required. Wear cut-resistant gloves "
     "when handling sheet metal."},
    {"PRESSURE SYSTEMS",
     "Isolate and vent the system to zero pressure before opening it. Never loosen a fitting under "
     "pressure. Keep clear of relief valve outlets."},
    {"HOT WORK",
     "Hot surfaces and molten material: wear heat-resistant gloves and a face shield. A hot work "
     "permit is needed for welding or cutting outside the weld cells."},
    {"CHEMICAL HANDLING",
     "Read the safety data sheet. Wear chemical goggles and nitrile gloves. Collect spills with "
     "the "
     "spill kit and dispose of waste in the marked drums."},
    {"WORKING AT HEIGHT",
     "Use the platform ladder or a lift with a harness above 6 feet. Barricade the area below."},
};

// The second column is the trade by which contracted tasks choose a company. Each trade has a
// single company, so deleting the CNC row, for example, would leave the ballbar test without a
// contractor. HYDRAULIC, FIRE, FORKLIFT, ENVIRONMENT and SUPPLY are not asked for by any task.
// COMP and CNC are also machine codes, but here they mean the trade.
const std::vector<CompanyTemplate> kCompanies = {
    {"BRIGHTLINE ELECTRICAL SERVICES", "ELECTRICAL"},
    {"KESTREL COMPRESSOR SERVICE", "COMP"},
    {"NORTHGATE HYDRAULICS", "HYDRAULIC"},
    {"SUMMIT BOILER AND BURNER", "BOILER"},
    {"CLEARFLOW HVAC", "HVAC"},
    {"IRONBRIDGE MACHINE TOOL SERVICE", "CNC"},
    {"PRECISION CALIBRATION LAB", "CAL"},
    {"REDWING FIRE PROTECTION", "FIRE"},
    {"HARBORVIEW VIBRATION ANALYSIS", "VIB"},
    {"TALLGRASS MATERIAL HANDLING", "FORKLIFT"},
    {"CLEARWATER ENVIRONMENTAL", "ENVIRONMENT"},
    {"MERIDIAN INDUSTRIAL SUPPLY", "SUPPLY"},
};

// Forty first names, to be combined with the forty last names below, which allows 1600 different
// pairs. The array has no stated length, so a name can be added without changing a count.
constexpr const char* kFirstNames[] = {
    "Maria",  "James",  "Aisha",  "Tomas",  "Ingrid", "Rahul", "Elena",   "Marcus",
    "Yuki",   "Daniel", "Fatima", "Oliver", "Chen",   "Sofia", "Gabriel", "Hannah",
    "Victor", "Leila",  "Samuel", "Nora",   "Diego",  "Priya", "Lukas",   "Amara",
    "Henrik", "Zoe",    "Kwame",  "Clara",  "Mateo",  "Irene", "Felix",   "Ana",
    "Jonas",  "Mei",    "Omar",   "Lena",   "Pavel",  "Grace", "Ruben",   "Tara"};

// Kept apart from the first names, so neither list depends on the order or the length of the
// other.
constexpr const char* kLastNames[] = {
    "Keller",  "Okafor",   "Lindqvist", "Moreau",   "Haddad",  "Brennan",  "Novak",    "Ferreira",
    "Takeda",  "Walsh",    "Petrov",    "Alvarez",  "Schmid",  "Nakamura", "Osei",     "Duarte",
    "Larsen",  "Castillo", "Weber",     "Kowalski", "Ibrahim", "Russo",    "Andersen", "Mendes",
    "Fischer", "Tanaka",   "Kovac",     "Quinn",    "Marsh",   "Delgado",  "Holm",     "Vance",
    "Rossi",   "Bauer",    "Nguyen",    "Sato",     "Grant",   "Hale",     "Lopez",    "Young"};

// BuildEquipment uses the plant's index modulo the size of this list, so the order decides which
// plant gets which name, and a seventeenth plant starts again at the first. The name goes into the
// plant's description, its location, its lines' locations and the list of areas, which is why it
// is in capitals like the other stored values.
constexpr const char* kPlantNames[] = {"NORTH WORKS", "RIVERSIDE", "EAST CAMPUS", "HILLTOP",
                                       "LAKESIDE",    "WEST YARD", "SOUTH BANK",  "MILL ROAD",
                                       "CEDAR PARK",  "STATION",   "HARBOR",      "OLD TOWN",
                                       "GREENFIELD",  "BRIDGEWAY", "PINE RIDGE",  "QUARRY"};

// Unlike the plant names, these are in mixed case, as are the street names below.
constexpr const char* kTowns[] = {"Millbrook",   "Ashford Falls", "Cedar Hollow", "Port Wexley",
                                  "Granton",     "Larkspur",      "Elm Crossing", "Harwick",
                                  "Stonebridge", "Brightwater"};

constexpr const char* kStreets[] = {"Industrial Parkway", "Foundry Road", "Canal Street",
                                    "Commerce Drive",     "Mill Lane",    "Depot Avenue",
                                    "Quarry Road",        "Harbor Way"};

// Closing remarks for routine work. None names a machine kind or a task, so a remark can be chosen
// without matching it to the job it is put on. A new one should stay as general; wording that
// belongs to one repair goes in the remark of its kFailures row.
constexpr const char* kPmRemarks[] = {
    "Completed as per checklist. No defects found.",
    "Completed. Minor adjustment made, all within limits.",
    "Completed. Found some wear, will watch at the next service.",
    "Done. Area cleaned and guards refitted.",
    "Completed. Readings recorded on the checklist.",
    "Completed with the machine down during the break.",
    "Done. Parts used as listed.",
    "Completed. Reported a small leak to the supervisor.",
};

}  // namespace

// The position of a row is the value that equipment keeps as its kind, and the position in the
// row's component list is what a component keeps, so rows must not be reordered while a model
// built from them is in use. Each row gives a range for usage and one for the failure rate, low
// bound first. For kinds metered in HOURS the upper usage bound stays at 24 or below, while
// STROKES and CYCLES run into the thousands. A new meter unit must also be added to the units in
// BuildEquipment.
std::span<const MachineKind> MachineKinds() {
  return kMachines;
}
// Callers may rely on the last row being the utilities line. BuildEquipment takes size minus one
// as its index, so the table must not be empty.
std::span<const LineKind> LineKinds() {
  return kLines;
}
// The interval is a kind number followed by a text, and the form of the text depends on the kind:
// kind 6 rows hold two numbers joined by a bar, like 1|2, and kind 5 rows hold 0. In the
// COMPRESSOR 2000 HOUR SERVICE and FORKLIFT 250 HOUR SERVICE rows the title repeats the interval,
// so both must be changed together. A season is written month/day-month/day and may run over the
// end of the year, as 11/01-03/31 does; reading it needs a case for a start later than the end.
std::span<const TaskTemplate> TaskTemplates() {
  return kTasks;
}
// The whole catalogue reaches the stock only if scale->stockItems is at least its size. With a
// smaller number BuildStock takes rows from the front, and categories found only further down,
// such as MOTOR or LUBRICANT, then have no item in stock.
std::span<const PartTemplate> PartTemplates() {
  return kParts;
}
// Kept out of PartTemplates on purpose of use: BuildStock turns every row it takes from there into
// an inventory item, and charges such as FREIGHT have no bin or quantity on hand.
std::span<const PartTemplate> PlainParts() {
  return kPlainParts;
}
// Every machine kind has at least one row, so a search by kind finds a failure for whatever
// machine it is given. A new kind in kMachines needs a row here to keep that true.
std::span<const FailureTemplate> FailureTemplates() {
  return kFailures;
}
std::span<const RequestTemplate> RequestTemplates() {
  return kRequests;
}
// The same element type as RequestTemplates, so one routine can handle both. The filled project
// name tells the rows apart.
std::span<const RequestTemplate> ProjectTemplates() {
  return kProjects;
}
std::span<const CodeRow> FailureCodes() {
  return kFailureCodes;
}
std::span<const CodeRow> RootCauseCodes() {
  return kRootCauses;
}
std::span<const SafetyTemplate> SafetyTemplates() {
  return kSafety;
}
std::span<const CompanyTemplate> CompanyTemplates() {
  return kCompanies;
}
// This and the other name lists are plain constexpr arrays, and the span takes its length from the
// array type. Being constants, they are ready before any static initializer runs, unlike the
// vectors above.
std::span<const char* const> FirstNames() {
  return kFirstNames;
}
std::span<const char* const> LastNames() {
  return kLastNames;
}
std::span<const char* const> PlantNames() {
  return kPlantNames;
}
std::span<const char* const> TownNames() {
  return kTowns;
}
std::span<const char* const> StreetNames() {
  return kStreets;
}
std::span<const char* const> PmRemarks() {
  return kPmRemarks;
}

// Finds a machine kind by its exact code, upper or lower case included, and returns null when
// there is none. The pointer leads into kMachines itself, not to a copy: BuildEquipment subtracts
// the start of MachineKinds() from it to get the index, so CONV gives 1 and PACK gives 7. That
// works only while both functions use the same vector. The pointer stays valid because the table
// never changes after it is built.
const MachineKind* FindMachineKind(std::string_view code) {
  for (const MachineKind& k : kMachines) {
    // Compares the characters, not the addresses, and needs the whole code to match. A task target
    // such as CONV.GBX finds nothing here until the part from the dot on is cut off.
    if (code == k.code) return &k;
  }
  // Also the answer for an empty code and for the * of tasks that suit any machine, so a caller
  // that passes a task target must test for null.
  return nullptr;
}

}  // namespace host::demo
