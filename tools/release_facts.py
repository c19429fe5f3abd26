"""What tools/sbom and tools/check-sbom both need: architectures.md's
table, and the upstream part of a Debian version."""

import os
import re
import subprocess


def arches(*columns, where=()):
    """architectures.md's columns, a tuple for each architecture, of the
    rows that each COLUMN=VALUE or COLUMN!=VALUE of `where` keeps."""
    argv = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "arches")]
    for w in where:
        argv += ["-w", w]
    out = subprocess.run(argv + list(columns), check=True, capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines()]


def upstream_of(version):
    """A Debian version's upstream part: no epoch, no Debian revision."""
    return re.sub(r"-[^-]*$", "", version.split(":", 1)[-1])
