// The numeric functions of the language beyond arithmetic: trigonometry and
// logarithms, whole numbers written in other bases, the narrow conversions,
// and the financial functions (annuities and depreciation).
#pragma once

#include <cstdint>
#include <string>

#include "vb/variant.h"

namespace vb {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atn(double x);
double Exp(double x);  // error 6 past the range of Double
double Log(double x);  // natural logarithm; error 5 for x <= 0

// A whole number (rounded half to even) in hexadecimal or octal, negatives
// as their two's complement: 16 bits for an Integer or Boolean, 32 bits for
// anything else (error 6 outside the range of Long).
std::string Hex(const Variant& v);
std::string Oct(const Variant& v);

// CByte: 0 to 255, rounded half to even; error 6 outside. The runtime has no
// Byte type, so the value is an Integer.
int16_t CByte(const Variant& v);
// CDec: the runtime has no Decimal type, so the value is a Double, read as
// CDbl reads it.
double CDec(const Variant& v);

// Annuities: `rate` per period, `nper` periods, payments `pmt`, present value
// `pv`, future value `fv`; `type` 0 pays at the end of each period, 1 at its
// start. Money paid out is negative. Arguments no annuity fits raise error 5.
double Pmt(double rate, double nper, double pv, double fv = 0, int type = 0);
double IPmt(double rate, double per, double nper, double pv, double fv = 0, int type = 0);
double PPmt(double rate, double per, double nper, double pv, double fv = 0, int type = 0);
double FV(double rate, double nper, double pmt, double pv = 0, int type = 0);
double PV(double rate, double nper, double pmt, double fv = 0, int type = 0);
double NPer(double rate, double pmt, double pv, double fv = 0, int type = 0);
// Found by Newton's method from `guess`; error 5 when 20 steps do not bring
// it within 0.00001 percent.
double Rate(double nper, double pmt, double pv, double fv = 0, int type = 0, double guess = 0.1);

// Depreciation of one period: declining balance (factor 2 is double
// declining), straight line, and sum of the years' digits.
double DDB(double cost, double salvage, double life, double period, double factor = 2);
double SLN(double cost, double salvage, double life);
double SYD(double cost, double salvage, double life, double period);

}  // namespace vb
