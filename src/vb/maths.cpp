// Trigonometry, logarithms, number bases, narrow conversions and the
// financial functions (see maths.h).
#include "vb/maths.h"

#include <cmath>

#include "vb/error.h"
#include "vb/variant_internal.h"

namespace vb {

using detail::Fail;

double Sin(double x) {
  return std::sin(x);
}
double Cos(double x) {
  return std::cos(x);
}
double Tan(double x) {
  return std::tan(x);
}
double Atn(double x) {
  return std::atan(x);
}

double Exp(double x) {
  const double r = std::exp(x);
  if (!std::isfinite(r)) Fail(kErrOverflow);
  return r;
}

double Log(double x) {
  if (!(x > 0)) Fail(kErrInvalidCall);
  return std::log(x);
}

namespace {

// The bits of a whole number as Hex and Oct write it.
uint32_t BaseBits(const Variant& v, bool& sixteen) {
  sixteen = v.type() == VarType::Integer || v.type() == VarType::Boolean;
  if (sixteen) return static_cast<uint16_t>(CInt(v));
  return static_cast<uint32_t>(CLng(v));
}

std::string InBase(uint32_t bits, unsigned base) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[bits % base]);
    bits /= base;
  } while (bits != 0);
  return out;
}

}  // namespace

std::string Hex(const Variant& v) {
  bool sixteen;
  return InBase(BaseBits(v, sixteen), 16);
}

std::string Oct(const Variant& v) {
  bool sixteen;
  return InBase(BaseBits(v, sixteen), 8);
}

int16_t CByte(const Variant& v) {
  const int16_t i = CInt(v);
  if (i < 0 || i > 255) Fail(kErrOverflow);
  return i;
}

double CDec(const Variant& v) {
  return CDbl(v);
}

// --- Annuities ---

namespace {

// (1 + rate) ^ nper, and the annuity factor ((1 + rate) ^ nper - 1) / rate
// with the payments' timing: the value at the end of nper periods of one
// payment per period.
double Growth(double rate, double nper) {
  return std::pow(1 + rate, nper);
}
double AnnuityFactor(double rate, double nper, int type) {
  if (rate == 0) return nper;
  return (1 + rate * (type != 0 ? 1 : 0)) * (Growth(rate, nper) - 1) / rate;
}

double Checked(double x) {
  if (!std::isfinite(x)) Fail(kErrInvalidCall);
  return x;
}

}  // namespace

double FV(double rate, double nper, double pmt, double pv, int type) {
  return Checked(-(pv * Growth(rate, nper) + pmt * AnnuityFactor(rate, nper, type)));
}

double PV(double rate, double nper, double pmt, double fv, int type) {
  return Checked(-(fv + pmt * AnnuityFactor(rate, nper, type)) / Growth(rate, nper));
}

double Pmt(double rate, double nper, double pv, double fv, int type) {
  if (nper == 0) Fail(kErrInvalidCall);
  return Checked(-(fv + pv * Growth(rate, nper)) / AnnuityFactor(rate, nper, type));
}

double IPmt(double rate, double per, double nper, double pv, double fv, int type) {
  if (per < 1 || per >= nper + 1) Fail(kErrInvalidCall);
  const double pmt = Pmt(rate, nper, pv, fv, type);
  // The interest of period `per` is earned on the balance after per - 1
  // periods (per - 2 and that period's payment when paying in advance).
  double balance;
  if (per == 1) {
    balance = type != 0 ? 0 : -pv;
  } else if (type != 0) {
    balance = FV(rate, per - 2, pmt, pv, 1) - pmt;
  } else {
    balance = FV(rate, per - 1, pmt, pv, 0);
  }
  return Checked(balance * rate);
}

double PPmt(double rate, double per, double nper, double pv, double fv, int type) {
  return Pmt(rate, nper, pv, fv, type) - IPmt(rate, per, nper, pv, fv, type);
}

double NPer(double rate, double pmt, double pv, double fv, int type) {
  if (rate == 0) {
    if (pmt == 0) Fail(kErrInvalidCall);
    return -(pv + fv) / pmt;
  }
  const double z = pmt * (1 + rate * (type != 0 ? 1 : 0)) / rate;
  const double q = (z - fv) / (z + pv);
  if (!(q > 0) || !(rate > -1)) Fail(kErrInvalidCall);
  return Checked(std::log(q) / std::log(1 + rate));
}

double Rate(double nper, double pmt, double pv, double fv, int type, double guess) {
  if (!(nper > 0)) Fail(kErrInvalidCall);
  const double t = type != 0 ? 1 : 0;
  // f(r) = pv * g + pmt * (1 + r t) (g - 1) / r + fv, g = (1 + r) ^ nper,
  // and its derivative; near r = 0 their limits.
  auto step = [&](double r) {
    if (std::fabs(r) < 1e-10) {
      const double f = pv + pmt * nper + fv;
      const double df = pv * nper + pmt * (t * nper + nper * (nper - 1) / 2);
      return f / df;
    }
    const double g = std::pow(1 + r, nper);
    const double dg = nper * std::pow(1 + r, nper - 1);
    const double f = pv * g + pmt * (1 + r * t) * (g - 1) / r + fv;
    const double df =
        pv * dg + pmt * (t * (g - 1) / r + (1 + r * t) * (dg * r - (g - 1)) / (r * r));
    return f / df;
  };
  double r = guess;
  for (int i = 0; i < 20; ++i) {
    const double d = step(r);
    if (!std::isfinite(d)) break;
    r -= d;
    if (!(r > -1)) break;
    if (std::fabs(d) < 1e-7) {
      // Within the tolerance; two more steps settle the last digits.
      for (int k = 0; k < 2; ++k) {
        const double e = step(r);
        if (std::isfinite(e) && r - e > -1) r -= e;
      }
      return r;
    }
  }
  Fail(kErrInvalidCall);
}

// --- Depreciation ---

double DDB(double cost, double salvage, double life, double period, double factor) {
  if (cost < 0 || salvage < 0 || !(life > 0) || !(period > 0) || period > life || !(factor > 0))
    Fail(kErrInvalidCall);
  double rate = factor / life;
  double before;  // the book value at the start of the period
  if (rate >= 1) {
    rate = 1;
    before = period == 1 ? cost : 0;
  } else {
    before = cost * std::pow(1 - rate, period - 1);
  }
  const double after = cost * std::pow(1 - rate, period);
  // The book value never falls below the salvage value.
  const double depreciation = after < salvage ? before - salvage : before - after;
  return depreciation < 0 ? 0 : depreciation;
}

double SLN(double cost, double salvage, double life) {
  if (life == 0) Fail(kErrInvalidCall);
  return (cost - salvage) / life;
}

double SYD(double cost, double salvage, double life, double period) {
  if (!(life > 0) || !(period > 0) || period > life) Fail(kErrInvalidCall);
  return (cost - salvage) * (life - period + 1) * 2 / (life * (life + 1));
}

}  // namespace vb
