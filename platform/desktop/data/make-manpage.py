#!/usr/bin/env python3
"""Writes the manual page: the template's prose, and the options as the binary's
own --help lists them, so the two cannot disagree."""
import re
import subprocess
import sys

binary, template, out, date = sys.argv[1:5]


def roff(text):
    return text.replace('\\', '\\e').replace('-', '\\-')


help_text = subprocess.run([binary, '--help'], check=True, capture_output=True, text=True).stdout
version = subprocess.run([binary, '--version'], check=True, capture_output=True, text=True).stdout.split()[-1]
options = []
for line in help_text.splitlines()[1:]:
    m = re.match(r'^  (\S+(?: \S+)*?)\s{2,}(.*)$', line)
    if not m:
        sys.exit('make-manpage: cannot read the --help line: ' + line)
    flags, text = m.groups()
    flag, _, arg = flags.partition(' ')
    head = '.BI "' + roff(flag) + ' " ' + arg if arg else '.B ' + roff(flag)
    options.append('.TP\n' + head + '\n' + roff(text))
page = open(template).read()
page = page.replace('@OPTIONS@', '\n'.join(options)).replace('@VERSION@', version).replace('@DATE@', date)
open(out, 'w').write(page)
