-- The formulas' compiled steps are a cache, kept by their text: the language now refuses fullwidth
-- operators and literals beyond what the evaluator holds exactly, so what was compiled under the
-- earlier reading goes and each formula is compiled again, as it stands now, at its next import.
DELETE FROM ots_formula_paso;
DELETE FROM ots_formula;
