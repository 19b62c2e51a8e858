#!/usr/bin/python3
"""Compares the VAT number checker (through vat_number_probe) with python-stdnum, which checks
the same numbers independently: every valid example of stdnum's own documentation, every
one-character typo and every swap of neighbours in those and in valid numbers found at random,
and random strings of each state's forms. Both must call each number valid or invalid alike,
except where vat_number_test.cpp's table gives a reason.

Usage: vat_number_oracle.py PROBE. Exits 77 (skipped) without stdnum, unless ORDER_NO_SKIP is set."""
import os
import random
import re
import string
import subprocess
import sys

try:
    from stdnum.eu import vat
except ImportError:
    print("python3-stdnum is not installed")
    sys.exit(1 if os.environ.get("ORDER_NO_SKIP") else 77)

# Each state's forms: d a digit, L a capital letter, anything else itself.
FORMS = {
    "AT": ["Udddddddd"], "BE": ["dddddddddd", "1ddddddddd", "ddddddddd"],
    "BG": ["ddddddddd", "dddddddddd"], "CY": ["ddddddddL"],
    "CZ": ["dddddddd", "6dddddddd", "ddddddddd", "dddddddddd"], "DE": ["ddddddddd"],
    "DK": ["dddddddd"], "EE": ["ddddddddd"], "EL": ["ddddddddd", "dddddddd"],
    "ES": ["ddddddddL", "XdddddddL", "KdddddddL", "Ldddddddd", "LdddddddL"],
    "FI": ["dddddddd"], "FR": ["ddddddddddd", "LLddddddddd", "dLddddddddd", "Ldddddddddd"],
    "HR": ["ddddddddddd"], "HU": ["dddddddd"],
    "IE": ["dddddddL", "dddddddLL", "dLdddddL", "d+dddddL"], "IT": ["ddddddddddd"],
    "LT": ["ddddddd1d", "dddddddddd1d"], "LU": ["dddddddd"], "LV": ["ddddddddddd", "1d0ddd1dddd"],
    "MT": ["dddddddd"], "NL": ["dddddddddBdd", "dddddddddB01"], "PL": ["dddddddddd"], "PT": ["ddddddddd"],
    "RO": ["d" * k for k in range(2, 11)] + ["ddd0d1ddddddd"], "SE": ["dddddddddd01"],
    "SI": ["dddddddd"], "SK": ["dddddddddd"],
    "XI": ["ddddddddd", "dddddddddddd", "GDddd", "HAddd"],
}
PER_FORM = 400  # random strings per form
SEEDS = 25  # most valid numbers per state found at random that get typos


def deliberate(number):
    """Why the checker accepts a number stdnum refuses, where it does so on purpose."""
    body = number[2:]
    if number[:2] in ("CZ", "SK") and len(body) == 10 and body[:2] == "85" and body[9] == "0":
        return "birth numbers of 1985 whose remainder 10 gave the check digit 0"
    if number.startswith("LV") and body.startswith("32"):
        return "Latvian personal codes issued since July 2017"
    return None


def expand(form, rng):
    return "".join(rng.choice(string.digits) if c == "d" else
                   rng.choice(string.ascii_uppercase) if c == "L" else c for c in form)


def typos(number):
    """Every one-character change (a digit for a digit, a letter for a letter) and every swap
    of two neighbours after the prefix."""
    for i in range(2, len(number)):
        pool = string.digits if number[i].isdigit() else string.ascii_uppercase
        for c in pool:
            if c != number[i]:
                yield number[:i] + c + number[i + 1:]
        if i + 1 < len(number) and number[i] != number[i + 1]:
            yield number[:i] + number[i + 1] + number[i] + number[i + 2:]


def documented(cc):
    """The numbers stdnum's documentation of the state shows as valid, with the prefix."""
    doc = vat._get_cc_module(cc).__doc__
    found = [re.sub(r"^(%s|GR|GB)" % cc, "", s.replace(" ", "").upper())
             for s in re.findall(r">>> (?:validate|compact)\('([^']*)'\)", doc)]
    return [vat.compact(cc + s) for s in found if vat.is_valid(cc + s)]


def main():
    rng = random.Random(34)
    numbers = set()
    for cc, forms in FORMS.items():
        drawn = [cc + expand(f, rng) for f in forms for _ in range(PER_FORM)]
        drawn += [cc + f.replace("d", z).replace("L", "A") for f in forms for z in "09"]
        seeds = documented(cc) + [n for n in drawn if vat.is_valid(n)][:SEEDS]
        if not seeds:
            sys.exit(f"no valid number of {cc} to derive typos from")
        numbers.update(drawn, seeds, *(typos(s) for s in seeds))
    numbers = sorted(numbers)
    probe = subprocess.run([sys.argv[1]], input="\n".join(numbers) + "\n", text=True,
                           capture_output=True, check=True).stdout.split()
    wrong, excused = [], 0
    for number, verdict in zip(numbers, probe, strict=True):
        theirs, ours = vat.is_valid(number), verdict == "V"
        if theirs == ours:
            continue
        if ours and deliberate(number):
            excused += 1
        else:
            wrong.append(f"{number}: checker {verdict}, stdnum {'valid' if theirs else 'invalid'}")
    print(f"{len(numbers)} numbers compared, {excused} accepted on purpose where stdnum refuses")
    if wrong:
        print(f"{len(wrong)} disagreements:", *wrong[:400], sep="\n")
        sys.exit(1)


main()
