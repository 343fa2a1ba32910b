"""Writes data/master/README.md from the catalogue and the table registry."""

import math
import os

import catalogue
import correlations as c
import gen_coefficients
import gen_reference
from mdio import MASTER

CLASS_NAMES = {i: n for i, n, _, _ in gen_reference.BUNRUI2}


def equivalent_diameter(a, b):
    return 1.3 * ((a * b) ** 5 / (a + b) ** 2) ** 0.125


def colebrook(re, rel):
    lam = 0.02
    for _ in range(50):
        lam = (-2.0 * math.log10(rel / 3.7 + 2.51 / (re * math.sqrt(lam)))) ** -2
    return lam


def r2(x):
    return math.floor(x * 100 + 0.5) / 100


def worked_examples():
    rho = round(gen_reference.air_density(20), 4)
    nu = round(gen_reference.air_viscosity(20) / gen_reference.air_density(20) * 1e5, 3) * 1e-5
    out = ["## Worked examples (air at 20 °C: ρ = %.4f kg/m³, ν = %.3f×10⁻⁵ m²/s; velocity over the equivalent circle)" % (rho, nu * 1e5), ""]

    def pv(v):
        return r2(rho * v * v / 2)

    # round elbow
    v = r2(2000 / (math.pi * 0.15 ** 2) / 3600)
    z = r2(c.bend_angle_factor(90) * c.round_bend_90(1.0))
    out += ["### Round elbow: type 12 円形ベンド (建設省 B1)", "",
            "Inputs Q = 2000 m³/h, D = 300 mm, R = 300 mm, θ = 90°. Velocity %.2f m/s, dynamic pressure %.2f Pa." % (v, pv(v)),
            "Keys: R/D = 1.0 in 建設省_B1 → %.2f; θ = 90 in 便覧_A6_Ｋθ → 1.00; ζ = %.2f; resistance %.2f Pa." % (c.round_bend_90(1.0), z, r2(z * pv(v))),
            "Published smooth round elbows give 0.22 at R/D = 1 (90°).", ""]
    # rectangular elbow
    de = equivalent_diameter(600, 300)
    v = r2(6480 / (math.pi * (de / 2000) ** 2) / 3600)
    z = r2(c.rect_bend_90(1.0, 0.5))
    out += ["### Rectangular elbow: type 5 長方形ベンド (建設省 A1)", "",
            "Inputs Q = 6480 m³/h, W = 600 mm, H = 300 mm, R = 600 mm. Equivalent diameter %.1f mm, velocity %.2f m/s, dynamic pressure %.2f Pa." % (de, v, pv(v)),
            "Keys R/W = 1.0, H/W = 0.5 → ζ = 0.21 × 1.17 = %.2f; resistance %.2f Pa." % (z, r2(z * pv(v))),
            "Published rectangular smooth-radius elbows give 0.25 at R/W = 1.0, H/W = 0.5.", ""]
    # branch
    a1, a3 = math.pi * 0.2 ** 2, math.pi * 0.125 ** 2
    v1 = r2(4000 / a1 / 3600)
    z = r2(c.branch_side(0.2 / 0.4, 90, 0.4, 0.2))
    out += ["### Branch: type 22 円形直角分岐(分流側) (建設省 B5)", "",
            "Inputs Q1 = 4000 m³/h, D1 = 400 mm, Q3 = 800 m³/h, D3 = 250 mm. The row's velocity is that of the main, v1 = %.2f m/s, dynamic pressure %.2f Pa." % (v1, pv(v1)),
            "Keys A3/A1 = %.4f → 0.4, Q3/Q1 = 0.2 → ζ = A'(1 + (0.2/0.4)²) with A' = 1 - 0.6 × 0.2 = 0.88, ζ = %.2f (referred to v1); resistance %.2f Pa." % (a3 / a1, z, r2(z * pv(v1))),
            "The diverging-tee correlation A'(1 + (v3/v1)²) with the actual v3/v1 = %.3f and A3/A1 = %.3f gives %.2f." % ((800 / a3) / (4000 / a1), a3 / a1, c.branch_side((800 / a3) / (4000 / a1), 90, a3 / a1, 0.2)), ""]
    # transition
    ain, aout = 0.6 * 0.3, math.pi * 0.2 ** 2
    de = equivalent_diameter(600, 300)
    v = r2(6480 / (math.pi * (de / 2000) ** 2) / 3600)
    z = r2(gen_coefficients.transition(0.7, 30))
    out += ["### Transition: type 56 長方形→円形変形(便覧) (便覧 B5)", "",
            "Inputs Q = 6480 m³/h, W = 600 mm, H = 300 mm, D = 400 mm, θ = 30°. Velocity of the rectangular inlet %.2f m/s, dynamic pressure %.2f Pa." % (v, pv(v)),
            "Keys Aout/Ain = %.3f → 0.7, θ = 30 → ζ = %.2f (referred to the inlet); resistance %.2f Pa." % (aout / ain, z, r2(z * pv(v))),
            "The change of shape governs: 0.15 × the angle factor %.2f = %.2f, while the confuser of area ratio 0.7 alone loses %.2f at the inlet velocity (%.3f at the outlet)." % (
                c.diffuser_angle_factor(30), c.shape_change(30), gen_coefficients.contraction_in(1 / 0.7, 30), c.confuser_out(0.7, 30)), ""]
    # straight duct
    de = equivalent_diameter(600, 300)
    d = de / 1000
    v = r2(6480 / (math.pi * (d / 2) ** 2) / 3600)
    re = v * d / nu
    lam = 0.0055 * (1 + (20000 * 0.15 / 1000 / d + 1e6 / re) ** (1 / 3))
    unit = r2(lam / d * pv(v))
    out += ["### Straight duct: type 1 長方形ダクト, material 1 亜鉛鉄板ダクト (ε = 0.15 mm)", "",
            "Inputs Q = 6480 m³/h, W = 600 mm, H = 300 mm, 管 = 10 m. Equivalent diameter %.1f mm, velocity %.2f m/s, Re = %.0f." % (de, v, re),
            "Friction factor (Moody's explicit form) λ = %.4f; unit resistance %.2f Pa/m; resistance %.2f Pa." % (lam, unit, r2(unit * 10)),
            "The Colebrook equation gives λ = %.4f, that is %.2f Pa/m, the value a duct friction chart shows." % (colebrook(re, 0.15 / 1000 / d), r2(colebrook(re, 0.15 / 1000 / d) / d * pv(v))), ""]
    return out


def revisions():
    """Values corrected after a check against published coefficients: the
    source and the old and new values at a few points."""
    return [
        "## Revisions against published coefficients", "",
        "A check of the tables against the published duct-fitting coefficients (ASHRAE / SMACNA fitting",
        "tables, Idelchik) found the following; each is re-derived in its generator, and `check.py` holds",
        "a plausibility rule that the old values fail.", "",
        "- **Round single-blade damper, 建設省_C6 (type 69) and 便覧_H13 (type 66).** Source: the SMACNA /",
        "  ASHRAE table of the thin-plate butterfly damper in a round duct (0°: 0.20, 10°: 0.52, 20°: 1.5,",
        "  30°: 4.5, 40°: 11, 50°: 29, 60°: 108), 5° steps log-linear between, 65° and 70° by Idelchik's",
        "  rise of the circular butterfly valve beyond 60°. The old table was Idelchik's circular valve with",
        "  0.05 when fully open. θ = 0°: 0.05 → 0.20 (at 8 m/s and ρ = 1.2: 1.92 Pa → 7.68 Pa); 30°: 3.91 →",
        "  4.50; 50°: 32.6 → 29.0. Check: a round single-blade damper fully open costs at least 0.1 (every",
        "  damper at least 0.02, a straight duct one diameter long).",
        "- **Converging junctions, branch passage, 建設省_B12, B13, B14 (types 40, 41, 42), A5 (type 29),",
        "  A11 (type 18).** Source: Idelchik's converging junction with a main of constant section,",
        "  A(1 + x² - 2(1-q)² - 2qx cos α), A = 1 for A3/A2 ≤ 0.35, else 0.9(1-q) for q ≤ 0.4 and 0.55",
        "  above (its round 90° values agree with the published converging-tee tables). The old",
        "  generator held negative values at 0, left the term 2qx cos α outside A (for 45° and 30°", "  entries that made a branch carrying the whole flow negative, held at 0 too), and used A = 1 in",
        "  A5 and A11 although they assume a branch half the combined section. B14: Q3/Q2 = 0.1,",
        "  A3/A2 = 1: 0 → -0.51; Q3/Q2 = 0.4, A3/A2 = 0.4: 0 → 0.32; Q3/Q2 = 1, A3/A2 = 0.6: 0 → 0.49. B13:",
        "  0.1/1: 0 → -0.51; 1/1: 0 → 0.32. B12: 0.1/1: 0 → -0.49; 0.2/1: 0 → -0.17. A5: V3/V2 = 0.1: 0 →",
        "  -0.68; 1.0: 1.50 → 0.83 (as B12 at the same share and area). A11: Q3/Q2 = 0.1: 0 → -0.50; 0.5:",
        "  0.63 → 0.35. Check: with a small share and a large branch the coefficient is negative, with the",
        "  whole flow it is positive, and none is -1 or below.",
        "- **Rectangle ↔ round transition, 便覧_B5 (types 56, 57).** The diffuser and confuser forms give 0",
        "  at equal areas, while a change of shape of equal area (便覧_C26, types 54, 55) costs 0.15. The",
        "  table now never falls below that allowance times the diffuser's angle factor",
        "  3.2 tan(θ/2)^1.25 (at most 1): a gradual piece turns the corner flow less, a steep one costs",
        "  the full allowance. Aout/Ain = 1: θ = 10°: 0 → 0.02; 30°: 0 → 0.09; 90°: 0 → 0.15; Aout/Ain =",
        "  0.9, θ = 20°: 0.01 → 0.05; area changes from about 1:2 on keep their diffuser or confuser value",
        "  (Aout/Ain = 2, θ = 30°: 0.16). Check: no transition coefficient is 0 at a non-zero angle, the",
        "  equal-area one rises with the angle and ends within 0.03 of 便覧_C26.",
        "",
    ]


def branch_inputs():
    """Branch items that the coefficient does not read, what is assumed instead
    and why the dialog still asks for them."""
    return [
        "## Branch inputs the coefficient does not read", "",
        "The procedures of these codes take fixed keys, so a branch size or air volume of the row cannot",
        "enter the coefficient; the table assumes it instead. The items stay in the dialog because the",
        "row passes them on (\"+\"): they become the row's air volume or duct size, the next row (the",
        "branch duct) takes them over, and the data check compares them.", "",
        "- Type 26 長方形割込分岐(分流側), 建設省_A13 (keys: velocity of Q2 in W × H, Q3/Q2): W3 and H3 are",
        "  not read. Assumed: a branch section half the main's, so v3/v1 = 2q/(1+q) with q = Q3/Q2.",
        "- Type 30 長方形分岐(角度付き,分流側,便覧), 便覧_E2_1 (keys: θ, Q1/Q3): W3 and H3 decide only",
        "  whether the row is complete. Assumed: a branch section half the main's, v3/v1 = 2 Q3/Q1.",
        "- Type 32 長方形ズボン分岐(便覧), 便覧_E1_1 (key: A1/A3): Q3 is not read. Assumed: the two legs",
        "  share the air volume equally, v3/v1 = 0.5 A1/A3.",
        "",
        "`check.py` reports any item that nothing uses: not read by the calculation, not passed on or",
        "taken over, not summed by a derived item and without a meaning of its own. The chamber and box",
        "rows 4, 9, 11, 20 and 60..63 are exempt: the chamber dialog writes their cells, type 20's Q2",
        "and the two-outlet boxes' Q3 included.",
        "",
    ]


def main():
    lines = [
        "# Master data: 局部抵抗 catalogue, reference tables, coefficient and resistance tables",
        "",
        "The build turns this folder into the master database \"ZelMaster.mdb\". `tables/` holds the",
        "definitions of the fixed tables, `rows/` their records, `coefficients/` every coefficient and",
        "resistance table (definition and records). The row and coefficient files are written by the",
        "scripts in `tools/masterdata/` (Python 3, standard library only) and committed:",
        "",
        "    python3 tools/masterdata/generate.py     # rewrites rows/, coefficients/ and this README",
        "    python3 tools/masterdata/check.py        # labels, symbols, tables, plausibility",
        "    python3 tools/masterdata/test_check.py   # the checker's rules reject the faults they name",
        "",
        "Edit the scripts, not the generated files. `catalogue.py` holds the fitting types,",
        "`correlations.py` the loss correlations, `gen_coefficients.py` the tables built from them,",
        "`gen_reference.py` the classes, materials and air properties.",
        "",
        "## Conventions",
        "",
        "- Coefficients ζ are referred to the velocity that the row of the fitting uses: the inlet (\"-\")",
        "  sizes for single fittings and diverging junctions (the common duct upstream), the combined",
        "  (\"+\") duct for converging junctions (classes 12 and 13), the free-area velocity for types",
        "  with an F or P item (grilles, orifices, perforated plates). Contractions are referred to the",
        "  inlet velocity, the project's default (入口側の風速).",
        "- Lookups snap to the nearest tabulated key (resistance tables: the next key at or above), so",
        "  the grids are fine where the coefficient changes fast.",
        "- Signs and floors: the branch passage of a converging junction (建設省 A5, A11, B12, B13, B14)",
        "  keeps the negative sign of its correlation where a small branch flow is drawn along by the",
        "  main stream; the row then shows a negative resistance (a gain). Section subtotals and the",
        "  system total add only positive resistances, so a gain never lowers a total (the safe side",
        "  for fan selection), and a gain that would round to -1.00 Pa is shown as -0.99 Pa: -1 remains",
        "  the mark of a value not computable. No table holds a coefficient of -1 or below (the checker",
        "  sees to it). Every other correlation is positive by its form (diverging branches",
        "  A'(1 + x² - 2x cos α) ≥ A' sin²α, the converging straight passage 1.55q - q² on 0 ≤ q ≤ 1,",
        "  Idelchik's confuser polynomial) and needs no clamp; the one floor left is that of the",
        "  vane elbow 建設省_A14_1 (not below 0.08, the lowest vane-elbow value it was fitted to).",
        "- Resistance tables hold Pa computed with ρ = 1.2 kg/m³.",
        "",
        "## Reference tables",
        "",
        "- `分類２` (level-2 classes 1..21; 22 is reserved for the user kinds and is not a record):",
        "  " + ", ".join("%d %s" % (i, n) for i, n, _, _ in gen_reference.BUNRUI2) + ".",
        "  No class is drawing-only. Classes 1 ダクト and 3 フレキシブルダクト need a duct material",
        "  (straight-duct friction and the flexible bend D1 read the material's roughness).",
        "- `分類１` (level 1, the shape family of a type's outlet side): 1 長方形, 2 長方形→円形, 3 円形,",
        "  4 円形→長方形, 5 その他. A new row after a row of class 1, 4 or 5 defaults to type 1 (the",
        "  rectangular duct), after class 2 or 3 to type 2 (the round duct).",
        "- `部材表示設定`: components 1..14; flags 1..5 show 番号, 名称, 寸法, 長さ, 風量 on line 1, flags 6..10",
        "  on line 2. Ducts show size and length with the air volume below; terminals and equipment",
        "  their name with the air volume below; transitions their size.",
        "- `ダクト材質` (absolute roughness ε in mm, values of the kind tabulated in duct-design handbooks):",
        "  " + ", ".join("%d %s %.2f" % (i + 1, m, r) for i, (_, m, r) in enumerate(gen_reference.MATERIALS)) + ".",
        "- `温度と密度と動粘度`: dry air at 101.325 kPa from -20 to 60 °C in steps of 1 °C; density from",
        "  the ideal-gas law (R = 287.05 J/(kg K)), dynamic viscosity from Sutherland's law",
        "  (μ₀ = 1.716×10⁻⁵ Pa s at 273.15 K, S = 110.4 K), kinematic viscosity μ/ρ in 10⁻⁵ m²/s.",
        "- `機器`: the user kind 201 (a straight-run fitting of sub-kind 0 in the drawing takes it).",
        "- `Information` and `印刷` carry their one record in their table definitions.",
        "",
        "## The catalogue 局部抵抗",
        "",
        "Types 1..%d, display order grouped by class. Labels follow the syntax of the input items;" % len(catalogue.TYPES),
        "the conventions are at the top of `tools/masterdata/catalogue.py`. Figures are named",
        "`Z<type>.bmp` (three digits). SymbolFileID holds the terminal symbol's image base, the mask",
        "ID that base - 10 (0 for other types).",
        "",
        "| Type | Name | Class | In/Out | 建設省 | 便覧 | Labels (cell: label) |",
        "|---|---|---|---|---|---|---|",
    ]
    for d in catalogue.TYPES:
        labs = "; ".join("%d:`%s`" % (k, v.replace("|", "\\|")) for k, v in sorted(d["labels"].items()))
        lines.append("| %d | %s | %d %s | %d/%d | %s | %s | %s |" % (
            d["num"], d["name"], d["cls"], CLASS_NAMES[d["cls"]], d["kin"], d["kout"], d["gov"], d["hb"], labs))
    lines += ["", "Fixed-meaning types: 4, 9, 11 and 20 are the chamber rows of calculation methods 1 and 2",
              "(written cell by cell by the chamber dialog: 9 expansion into the chamber, 4 turn inside it,",
              "20 split to two outlets, 11 contraction to the outlet duct); in type 9 the cell the dialog fills",
              "with the body length L is the item H2, the second side of the section the air enters (air",
              "entering the body from above or below crosses W2 × L); 60..63 the one-row boxes (C14 one",
              "outlet, C15 two outlets); 70..78 inlets; 79..94 and 106..116 outlets; 87 the outlet the drawing",
              "uses for sideways terminals (a wall-type universal grille); 95 is computed as -1 by the program",
              "and named accordingly; 105 the air-handling unit (its 機 item holds the system's unit resistance).",
              "", "## Coefficient and resistance tables", ""]
    for doc in gen_coefficients.DOCS:
        lines.append("### " + doc["table"])
        lines.append("")
        lines.append("- Fitting: " + doc["fitting"])
        for k in doc["keys"]:
            lines.append("- Key `%s`: %s (%s)" % (k[0], k[2], k[3]))
        res = doc["result"]
        rname = res[0] if isinstance(res, tuple) else ", ".join(r[0] for r in res)
        lines.append("- Result `%s`; %d records" % (rname, doc["rows"]))
        lines.append("- Source: " + doc["source"])
        lines.append("- Reference velocity: " + doc["ref"])
        if doc["note"]:
            lines.append("- " + doc["note"])
        lines.append("")
    lines += revisions()
    lines += branch_inputs()
    lines += worked_examples()
    lines += [
        "## Not yet authored / open points",
        "",
        "- The fitting figures `Z001.bmp`… and the chamber figures `E02.bmp`, `E03.bmp` (data/pictures).",
        "- Junction tables rest on momentum-balance correlations with Idelchik's factors; where the",
        "  procedure's keys give no area ratio an area is assumed (A5: branch half the combined section;",
        "  A11, A13, E1_1, E1_2 and E2_1: branch half the main or equal legs, see \"Branch inputs the",
        "  coefficient does not read\"), and the velocity key of A11..A13 carries no effect. The",
        "  diverging-branch tables keep Idelchik's factor A' of the velocity-ratio form where no area is",
        "  known (A3, A9, A13, E1_1, E2_1).",
        "- The exponent n of the two-outlet box (C15) is an assumed linear law; the turning-vane (A14_1,",
        "  A14_2), fire-damper (C8) and check-damper (C9) values are typical catalogue magnitudes.",
        "- The terminal resistance tables (アネモ, BL, CL, TL, nozzle, Z3_49) use one loss coefficient",
        "  per kind with ρ = 1.2; manufacturers' curves would replace them.",
        "- Types 4 and 20: the cells follow the chamber dialog; the duct-count re-layout of the drawing",
        "  swaps the (x,1)/(x,2) cells of these rows.",
        "- GoogleTest checks against the built database (every code finds its table and symbols, no",
        "  table empty, plausibility) come with the calculation; `check.py` covers them meanwhile.",
        "",
    ]
    with open(os.path.join(MASTER, "README.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
