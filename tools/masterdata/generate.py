"""Regenerates every generated file of data/master/: python3 tools/masterdata/generate.py"""

import gen_catalogue
import gen_coefficients
import gen_readme
import gen_reference

if __name__ == "__main__":
    gen_reference.main()
    gen_catalogue.main()
    gen_coefficients.main()
    gen_readme.main()
