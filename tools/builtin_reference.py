#!/usr/bin/env python3
"""Writes tests/numeric/data/builtin_reference.tsv: the built-in functions of numeric evaluation
on a grid of real and complex arguments, with reference values to 30 digits.

Run by hand after changing the grid (needs mpmath); the build only reads the file it writes.

Each line: group, expression (the tests' linear text), kind, real part, imaginary part, scale.
  kind value      the reference is finite; the error is |computed - reference| / scale (none
                  when the difference is below the smallest normal double: underflow)
  kind overflow   a part's magnitude is beyond the largest double: that part must be an
                  infinity of the same sign, the other part is checked as for a value
  kind pole       the function has a pole there: an infinity or the undefined value
  kind undefined  the function has no value there: the undefined value
The scale is |reference| (at least the smallest normal double), except for the oscillating
Bessel and Airy functions away from 0, where it is their envelope (sqrt(J^2 + Y^2),
sqrt(Ai^2 + Bi^2)).

The references follow the program's own definitions: the value of a real argument is the real
function's where it has one; elsewhere the principal value of the complex function. On a branch
cut the value is the limit from above (cuts along the real axis: ln, log, arcsin, arccos, arctanh,
arccosh) or from the right (cuts along the imaginary axis: arctan, arcsinh), as for an argument
whose zero part is +0. arccot z = arctan(1/z), plus pi when Re(1/z) < 0 (so arccot x lies in
(0, pi) for real x); arccsc, arcsec, arccsch, arcsech and arccoth are the inverse functions of
1/z; log z = ln z / ln 10 and log_b z = ln z / ln b. At 0 the poles of gamma, csc, cot, csch,
coth, ln and log, and the infinite values of arccsc, arcsec, arccsch and arcsech are poles;
arccoth has no value at 0 (the limit depends on the direction).
Arguments are the doubles the linear text reads, so the reference is the exact function of the
number the program is given, except that a real argument of sin, cos and their quotients within
its own rounding (4 units of its last place, below 1e9) of a zero of sin or cos is taken as that
zero, as the program takes a computed argument (sin(pi) is 0, tan(pi/2) a pole); mpmath works at
a precision that covers the magnitudes involved.
"""

import math
import os
import sys

import mpmath
from mpmath import mp, mpc, mpf

DIGITS = 30
DBL_MAX = mpf(sys.float_info.max)
DBL_MIN = mpf(sys.float_info.min)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "numeric", "data",
                   "builtin_reference.tsv")


class Pole(Exception):
    pass


class Undefined(Exception):
    pass


def num_text(x):
    """The linear text of a double; a negative one in parentheses."""
    text = repr(float(x))
    return "(" + text + ")" if x < 0 else text


def arg_text(z):
    """A real (float or int) or complex (re, im) argument as linear text."""
    if isinstance(z, int):
        return str(z) if z >= 0 else "(%d)" % z
    if isinstance(z, float):
        return num_text(z)
    re, im = z
    parts = []
    if re != 0:
        parts.append(repr(float(re)))
    mag = repr(float(abs(im)))
    term = "i" if abs(im) == 1 else mag + "*i"
    if im < 0:
        parts.append("-" + term)
    else:
        parts.append(("+" if parts else "") + term)
    return "".join(parts)


def exact(z):
    if isinstance(z, tuple):
        return mpc(mpf(z[0]), mpf(z[1]))
    return mpf(z)


def precision_for(*values):
    """Decimal digits that cover the cancellation of the formulas at these arguments."""
    digits = 60
    for v in values:
        for part in ([v.real, v.imag] if isinstance(v, mpc) else [v]):
            if part != 0:
                digits = max(digits, 60 + 2 * abs(int(mpmath.log10(abs(part)))))
    return min(digits, 1400)


# ---- the program's conventions ----

def on_cut(name, w):
    """The side a point on a branch cut of the function takes: +i (the limit from above) on the
    cuts along the real axis, +1 (from the right) on those along the imaginary axis; None off
    the cuts."""
    x, y = w.real, w.imag
    if name in ("ln", "log"):
        return 1j if y == 0 and x < 0 else None
    if name in ("arcsin", "arccos", "arctanh"):
        return 1j if y == 0 and abs(x) > 1 else None
    if name == "arccosh":
        return 1j if y == 0 and x < 1 else None
    if name in ("arctan", "arcsinh"):
        return 1 if x == 0 and abs(y) > 1 else None
    return None


def principal(name, f, w):
    """f at w, or on a cut its limit from the side the cut takes."""
    if (name == "arctanh" and (w == 1 or w == -1)) or (name == "arctan" and (w == I or w == -I)):
        raise Pole()
    side = on_cut(name, mpc(w))
    if side is None:
        return f(w)
    return f(mpc(w) + side * mpf(10) ** (-mp.dps - 50))


I = mpc(0, 1)


def nonzero(v):
    if v == 0:
        raise Pole()
    return v


def inverse(name, f):
    return lambda z: principal(name, f, z)


def inverse_of_reciprocal(name, f, at_zero):
    def value(z):
        if z == 0:
            return at_zero()
        return principal(name, f, 1 / z)
    return value


def arctan_value(z):
    return principal("arctan", mpmath.atan, z)


def arccot_value(z):
    if z == 0:
        return mp.pi / 2
    w = 1 / z
    return arctan_value(w) + (mp.pi if w.real < 0 else 0)


def raise_pole():
    raise Pole()


def raise_undefined():
    raise Undefined()


ARGUMENT_ROUNDING = 4 * sys.float_info.epsilon
LARGEST_ROUNDED_ARGUMENT = 1e9


def rounded(f):
    """f, taken as 0 at a real argument within its rounding of a zero of f."""
    def value(z):
        v = f(z)
        x = mpc(z)
        if (x.imag == 0 and abs(x.real) <= LARGEST_ROUNDED_ARGUMENT
                and abs(v) <= ARGUMENT_ROUNDING * abs(x.real)):
            return mpc(0)
        return v
    return value


rounded_sin, rounded_cos = rounded(mpmath.sin), rounded(mpmath.cos)

FAMILY = {
    "sin": rounded_sin,
    "cos": rounded_cos,
    "tan": lambda z: rounded_sin(z) / nonzero(rounded_cos(z)),
    "csc": lambda z: 1 / nonzero(rounded_sin(z)),
    "sec": lambda z: 1 / nonzero(rounded_cos(z)),
    "cot": lambda z: rounded_cos(z) / nonzero(rounded_sin(z)),
    "sinh": mpmath.sinh,
    "cosh": mpmath.cosh,
    "tanh": lambda z: mpmath.sinh(z) / nonzero(mpmath.cosh(z)),
    "csch": lambda z: 1 / nonzero(mpmath.sinh(z)),
    "sech": lambda z: 1 / nonzero(mpmath.cosh(z)),
    "coth": lambda z: mpmath.cosh(z) / nonzero(mpmath.sinh(z)),
    "exp": mpmath.exp,
    "ln": lambda z: principal("ln", mpmath.log, nonzero(z)),
    "log": lambda z: principal("log", mpmath.log, nonzero(z)) / mpmath.log(10),
    "arcsin": inverse("arcsin", mpmath.asin),
    "arccos": inverse("arccos", mpmath.acos),
    "arctan": arctan_value,
    "arccsc": inverse_of_reciprocal("arcsin", mpmath.asin, raise_pole),
    "arcsec": inverse_of_reciprocal("arccos", mpmath.acos, raise_pole),
    "arccot": arccot_value,
    "arcsinh": inverse("arcsinh", mpmath.asinh),
    "arccosh": inverse("arccosh", mpmath.acosh),
    "arctanh": inverse("arctanh", mpmath.atanh),
    "arccsch": inverse_of_reciprocal("arcsinh", mpmath.asinh, raise_pole),
    "arcsech": inverse_of_reciprocal("arccosh", mpmath.acosh, raise_pole),
    # atanh tends to +i pi/2 or -i pi/2 as its argument grows, depending on the way it goes.
    "arccoth": inverse_of_reciprocal("arctanh", mpmath.atanh, raise_undefined),
}


# ---- the cases ----

class Case:
    def __init__(self, group, text, kind, value=None, scale=None):
        self.group, self.text, self.kind = group, text, kind
        self.value = mpc(value) if value is not None else mpc(0)
        self.scale = scale

    def line(self):
        re, im = self.value.real, self.value.imag
        if self.kind == "value" and (abs(re) > DBL_MAX or abs(im) > DBL_MAX):
            self.kind = "overflow"
        scale = self.scale if self.scale is not None else abs(self.value)
        if self.kind == "overflow":  # the part that does not overflow is checked on its own
            finite = [abs(p) for p in (re, im) if abs(p) <= DBL_MAX]
            scale = finite[0] if finite else mpf(1)
        scale = max(scale, DBL_MIN)
        if self.kind in ("pole", "undefined"):
            re = im = mpf(0)
            scale = mpf(1)

        def text(v):
            if v == 0 or abs(v) < mpf("1e-330"):
                return "0"
            if abs(v) > DBL_MAX:
                return "inf" if v > 0 else "-inf"
            return mpmath.nstr(v, DIGITS, min_fixed=1, max_fixed=0)
        return "\t".join([self.group, self.text, self.kind, text(re), text(im), text(scale)])


def evaluate(group, text, f, args, scale_of=None):
    """A case for f at exact args, evaluated at a precision that covers the cancellation."""
    with mp.workdps(precision_for(*args)):
        try:
            value = f(*args)
        except Pole:
            return Case(group, text, "pole")
        except Undefined:
            return Case(group, text, "undefined")
        scale = scale_of(*args) if scale_of else None
    with mp.workdps(DIGITS + 10):
        return Case(group, text, "value", +mpc(value), None if scale is None else +scale)


REAL_POINTS = [0, 1e-300, 1e-20, 1e-8, 1e-3, 0.1, 0.5, 0.75, 0.99, 0.9999999, 1.0, 1.0000001,
               1.01, 1.5,
               2.0, 3.0, math.pi / 2, math.pi, 10.0, 22.0, 100.0, 709.0, 710.0, 1000.0, 1e8,
               1e15, 1e22, 1e100, 1e300, 1e308, 2.5e-308, 1.5e154, 7e-155]
COMPLEX_POINTS = [(1.0, 1.0), (0.5, -0.25), (-2.0, 3.0), (-0.5, -0.5), (1e-10, 1e-10),
                  (0.0, 1e-8), (0.0, 0.5), (0.0, 1.0), (0.0, 2.0), (0.0, -2.0), (0.0, 1e300),
                  (2.0, 1e-300), (1e-300, 2.0), (1.0, 1e-10), (-1.0, 1e-10), (3.0, -400.0),
                  (0.0, 800.0), (800.0, 1.0), (-710.0, 2.0), (20.0, -30.0), (1e8, -1.0),
                  (-1e200, 1e200), (1e-300, 1e-300), (math.pi / 2, 1e-10), (2.0, -1e-300),
                  (-2.0, -1e-10), (0.5, -1e-20), (1e-10, 1.0), (-1e-10, -1.0), (1.0, -1e-10),
                  (-1.0, -1e-10), (0.0, -0.5), (1e15, 1e-5), (-3.0, 0.0), (2.0, 0.0),
                  (0.5, 0.0), (0.0, -3.0), (1e22, 1.0), (1.0, 1e22), (710.0, 1e-300),
                  (-1e-300, -710.0), (1e-8, -1e-8), (-30.0, 20.0), (3.0, 4.0), (1e308, 1e308),
                  (-1e308, 5.0), (2.5e-308, -1e300)]


def family_cases():
    cases = []
    for name, f in FAMILY.items():
        points = [x for x in REAL_POINTS] + [-x for x in REAL_POINTS if x != 0]
        for x in points:
            arg = int(x) if x == 0 else float(x)
            cases.append(evaluate(name, "%s(%s)" % (name, arg_text(arg)),
                                  lambda w: f(mpc(w)), [exact(arg)]))
        for p in COMPLEX_POINTS:
            cases.append(evaluate(name, "%s(%s)" % (name, arg_text(p)), f, [exact(p)]))
    return cases


def gamma_value(z):
    z = mpc(z)
    if z.imag == 0 and z.real <= 0 and z.real == int(z.real):
        raise Pole()
    return mpmath.gamma(z)


def is_pole(z):
    z = mpc(z)
    return z.imag == 0 and z.real <= 0 and z.real == int(z.real)


def beta_value(a, b):
    if is_pole(a + b) and not is_pole(a) and not is_pole(b):
        return mpf(0)  # 1/gamma(a + b) is 0 there
    return gamma_value(a) * gamma_value(b) / gamma_value(a + b)


def special_cases():
    cases = []
    for x in [0.5, 1.5, 2.5, 3.0, 10.0, 20.5, 100.5, 170.5, 171.7, 1e-8, 1e-300, -1e-8, -0.5,
              -1.5, -2.5, -10.5, -100.5, -170.5, -180.5, 0.0, -1.0, -3.0, 5, 12, 13, 20, 0, -1]:
        cases.append(evaluate("gamma", "gamma(%s)" % arg_text(x), gamma_value, [exact(x)]))
    for x in [-150.3, -2.0000001, -0.9999999, 0.9999999, 1.0000001, 2.0000001, 171.6, 7.5e-5,
              -7.5e-5, 142.7, -20.000000001, 1e308, -1e308, -1e15 - 0.5]:
        cases.append(evaluate("gamma", "gamma(%s)" % arg_text(x), gamma_value, [exact(x)]))
    for p in [(1.0, 1.0), (0.0, 1.0), (0.5, 10.0), (-3.5, 0.5), (5.0, 100.0), (20.0, 20.0),
              (1e-10, 1e-10), (-0.5, -1e-8), (100.0, -1.0), (2.5, -3.0), (-2.0, 1e-10),
              (-2.5, 1e-10), (-20.5, 3.0), (-150.3, 1.0), (0.5, -150.0), (1e-300, 1e-300),
              (0.0, 1e-8), (-1.0, -1e-5), (0.75, 0.0), (170.0, 1.0), (3.0, 0.0), (-0.3, 0.0),
              (30.0, -60.0), (0.25, 0.999), (0.5, 400.0), (-0.5, -400.0), (40.0, 400.0),
              (150.0, 150.0), (3.0, -250.0), (-25.5, 10.0), (-60.3, 20.0), (-5.5, 40.0),
              (-4.0, 1e-7), (-7.0000001, 0.001), (-0.9999999, -1e-9), (1e-5, 50.0), (7.25, 3.5),
              (16.0, 0.5), (14.9, -2.0)]:
        cases.append(evaluate("gamma", "gamma(%s)" % arg_text(p), gamma_value, [exact(p)]))
    for a, b in [(2, 3), (10, 10), (0.5, 0.5), (100.5, 100.5), (170.5, 1.5), (1e-5, 1.0),
                 (-0.5, 2.5), (3.5, 1e-8), (300.5, 300.5), (0.3, 0.7), (1000.5, 0.5),
                 (-2.5, -1.5), (50.0, 1e-300), (25.5, 1.5), (1e-3, 1e-3), (5, 0.5),
                 (3000.5, 0.5), (1e5, 2.5), (1e4, 1e4), (0.25, 1e6), (1e15, 3.0), (20.5, 0.1),
                 (450.5, 450.5), (500.25, 499.75), (2000.5, 3.25), (123.456, 78.9), (14.5, 15.5),
                 (0.5, 1e8), (7e-4, 3e4)]:
        text = "beta(%s,%s)" % (arg_text(a), arg_text(b))
        cases.append(evaluate("beta", text, beta_value, [exact(a), exact(b)]))
    for a, b in [((1.5, 1.0), 2.0), ((0.5, -2.0), (3.0, 1.0)), ((-1.5, 0.5), 2.5),
                 ((30.0, 10.0), (20.0, -5.0)), ((50.0, 30.0), (40.0, -10.0)),
                 ((0.5, 100.0), (0.5, -100.0)), ((-25.5, 2.0), (3.0, 0.5))]:
        text = "beta(%s,%s)" % (arg_text(a), arg_text(b))
        cases.append(evaluate("beta", text, beta_value, [exact(a), exact(b)]))
    return cases


def bessel_cases():
    cases = []
    fns = {"J": mpmath.besselj, "Y": mpmath.bessely, "I": mpmath.besseli, "K": mpmath.besselk}
    xs = [1e-8, 1e-5, 1e-3, 0.01, 0.5, 1.0, 2.0, 2.5, 3.0, 5.0, 7.9, 8.0, 10.0, 30.0, 100.0,
          1000.0]
    orders = [None, 1, 2, 3, 5, 10, 30, 0.5, 1.5, 2.5, 0.25, 3.7, -1, -3, -0.5, -2.5, -1.3]

    def bessel(f, nu, x):
        if f in ("Y", "K") and x == 0:
            raise Pole()
        if x < 0 and (f in ("Y", "K") or int(nu) != nu):
            raise Undefined()
        return fns[f](nu, x)

    # Next to 0, where the series start and no zero lies, the error counts against the value.
    def envelope(f, nu, x):
        if f in ("J", "Y") and x > 0.1:
            return mpmath.hypot(mpmath.besselj(nu, x), mpmath.bessely(nu, x))
        return None

    for f in "JYIK":
        for nu in orders:
            head = f if nu is None else "%s_%s" % (f, arg_text(float(nu) if int(nu) != nu else nu))
            order = 0 if nu is None else nu
            for x in xs + [-2.0, -10.0]:
                text = "%s(%s)" % (head, arg_text(x))
                cases.append(evaluate(f, text, lambda o, t: bessel(f, o, t), [exact(order), exact(x)],
                                      scale_of=lambda o, t: envelope(f, o, t) if t > 0 else None))
        cases.append(evaluate(f, "%s(0)" % f, lambda t: bessel(f, 0, t), [mpf(0)]))
    # The continued fractions of other orders stop after 10,000 steps, which they need near
    # x = 10,000: beyond, the value is undefined (a known limitation of the method).
    for f in "JY":
        cases.append(evaluate(f, "%s_0.5(20000.0)" % f, lambda t: fns[f](0.5, t), [mpf(20000)],
                              scale_of=lambda t: envelope(f, 0.5, t)))
    # Large orders and arguments.
    for f in "JYIK":
        for nu, x in [(100, 1.0), (100, 50.0), (100, 200.0), (50.3, 1.0), (50.3, 100.0),
                      (10.5, 0.1), (2, 1e4), (0, 1e5), (1, 3e4), (7.25, 5000.0), (-4.5, 1e-3),
                      (0, 2.404825557695773), (1, 3.8317059702075125)]:
            if f == "I" and x > 700:
                continue
            order = arg_text(float(nu) if int(nu) != nu else int(nu))
            cases.append(evaluate(f, "%s_%s(%s)" % (f, order, arg_text(x)),
                                  lambda o, t: bessel(f, o, t), [exact(nu), exact(x)],
                                  scale_of=lambda o, t: envelope(f, o, t)))
    cases.append(evaluate("I", "I_3(300.0)", lambda t: mpmath.besseli(3, t), [mpf(300)]))
    cases.append(evaluate("I", "I_2(705.0)", lambda t: mpmath.besseli(2, t), [mpf(705)]))
    cases.append(evaluate("K", "K_2(700.0)", lambda t: mpmath.besselk(2, t), [mpf(700)]))

    def airy_envelope(x):
        return mpmath.hypot(mpmath.airyai(x), mpmath.airybi(x)) if x < 0 else None

    for name, f in (("Ai", mpmath.airyai), ("Bi", mpmath.airybi)):
        for x in [-1000.0, -300.0, -100.0, -10.0, -2.5, -2.338107410459767, -1.0, -1e-3, -1e-5, 0,
                  1e-8, 1e-5, 1e-3, 0.5, 1.0, 1.5, -1.5, 2.0, 5.0, 10.0, 50.0, 100.0, 200.0]:
            cases.append(evaluate(name, "%s(%s)" % (name, arg_text(x)), f, [exact(x)],
                                  scale_of=airy_envelope))
    return cases


def simple_cases():
    """Functions whose values are exact or nearly so: rounding, parts, mod, min, max, log_b."""
    cases = []
    add = lambda g, text, v: cases.append(Case(g, text, "value", v))
    for x, fl, ce, ro in [(2.5, 2, 3, 2), (3.5, 3, 4, 4), (-2.5, -3, -2, -2), (2.4, 2, 3, 2),
                          (-0.3, -1, 0, 0), (1e300, 1e300, 1e300, 1e300),
                          (4503599627370497.0, 4503599627370497, 4503599627370497,
                           4503599627370497), (0.49999999999999994, 0, 1, 0)]:
        add("floor", "floor(%s)" % arg_text(x), fl)
        add("ceiling", "ceiling(%s)" % arg_text(x), ce)
        add("round", "round(%s)" % arg_text(x), ro)
    for z in [(2.0, 3.0), (-1e300, 1e-300), (0.0, -4.0)]:
        text = arg_text(z)
        add("Re", "Re(%s)" % text, z[0])
        add("Im", "Im(%s)" % text, z[1])
        add("Conjugate", "Conjugate(%s)" % text, mpc(z[0], -z[1]))
    add("Re", "Re(5)", 5)
    add("Im", "Im(5)", 0)
    add("Conjugate", "Conjugate(3)", 3)
    for a, b, r in [(7, 3, 1), (-7, 3, 2), (7, -3, -2), (7.5, 2.0, mpf(1.5)),
                    (1e20, 3.0, mpf(1e20) % 3), (-0.5, 3.0, mpf(2.5))]:
        add("mod", "mod(%s,%s)" % (arg_text(a), arg_text(b)), r)
    cases.append(Case("mod", "mod(7,0)", "undefined"))
    add("min", "min(3,1,2)", 1)
    add("min", "min(-1e300,2.0)", mpf(-1e300))
    add("max", "max(1,[5,9],2)", 9)
    add("max", "max(0.5,-2.0)", mpf(0.5))
    for base, x in [(2.0, 8.0), (10.0, 1000.0), (2.0, 1e-300), (3.0, 2.0)]:
        cases.append(evaluate("log_b", "log_%s(%s)" % (arg_text(base), arg_text(x)),
                              lambda b, t: mpmath.log(t) / mpmath.log(b), [exact(base), exact(x)]))
    cases.append(evaluate("log_b", "log_2.0(-8.0)", lambda b, t: mpmath.log(t) / mpmath.log(b),
                          [mpf(2), mpf(-8)]))
    for x in [2.0, 1e300, 1e-300, -4.0, (3.0, 4.0), (-3.0, -4.0), (-1e300, 1e-300)]:
        cases.append(evaluate("sqrt", "sqrt(%s)" % arg_text(x), psqrt_value, [exact(x)]))
    for x in [2.5, 0.5, 170.5, -0.5, 10.0, (1.0, 1.0), -1.5, 1e-10, -0.9999999, (-0.5, 2.0),
              (1e-10, 0.0), 25.0]:
        cases.append(evaluate("factorial", "paren(%s)!" % arg_text(x),
                              lambda t: gamma_value(t + 1), [exact(x)]))
    return cases


def conversion_cases():
    """The coordinate conversions, element by element (the subscript counts from 1)."""
    cases = []
    hyp = lambda *v: mpmath.sqrt(sum(t * t for t in v))
    conversions = {
        "ToPolar": lambda x, y: [hyp(x, y), mpmath.atan2(y, x)],
        "FromPolar": lambda r, t: [r * mpmath.cos(t), r * mpmath.sin(t)],
        "ToCylindrical": lambda x, y, z: [hyp(x, y), mpmath.atan2(y, x), z],
        "FromCylindrical": lambda r, t, z: [r * mpmath.cos(t), r * mpmath.sin(t), z],
        "ToSpherical": lambda x, y, z: [hyp(x, y, z), mpmath.atan2(hyp(x, y), z),
                                        mpmath.atan2(y, x)],
        "FromSpherical": lambda r, p, t: [r * mpmath.sin(p) * mpmath.cos(t),
                                          r * mpmath.sin(p) * mpmath.sin(t), r * mpmath.cos(p)],
    }
    pairs = [(1.0, 1.0), (-3.0, 4.0), (0.0, -2.0), (1e200, 1e200), (1e-200, -1e-200),
             (-1.0, 0.0), (2.0, math.pi / 3), (1e300, 1.0), (-1.0, 1e22)]
    triples = [(1.0, 2.0, 3.0), (1e200, 1e200, 1e200), (1e-200, 1e-200, -1e-200),
               (0.0, 0.0, -1.0), (-1.0, -1.0, 0.0), (2.0, math.pi / 4, math.pi / 3)]
    for name, f in conversions.items():
        for args in (pairs if name.endswith("Polar") else triples):
            vector = "[" + ",".join(repr(float(a)) for a in args) + "]"
            for k in range(len(args)):
                text = "%s(%s)_%d" % (name, vector, k + 1)
                cases.append(evaluate(name, text, lambda *a: f(*a)[k], [exact(a) for a in args]))
    return cases


def psqrt_value(z):
    # A negative real gives i sqrt(|x|) (the real square root's complex retry); complex arguments
    # take the principal root.
    if isinstance(z, mpf) and z < 0:
        return mpc(0, mpmath.sqrt(-z))
    return mpmath.sqrt(z)


def main():
    mp.dps = 60
    cases = (family_cases() + special_cases() + bessel_cases() + simple_cases() +
             conversion_cases())
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", newline="\n") as out:
        out.write("# Built-in functions against 30-digit references: written by "
                  "tools/builtin_reference.py (mpmath %s), do not edit.\n" % mpmath.__version__)
        out.write("# group\texpression\tkind\treal\timaginary\tscale\n")
        for c in cases:
            out.write(c.line() + "\n")
    print("%d cases written to %s" % (len(cases), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
