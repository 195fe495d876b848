#!/usr/bin/env python3
"""Writes the small random circuits whose listings, traces and logs are pinned.

Run once; the circuits are kept beside this script. Gates read only inputs,
registers and earlier gates, so no circuit has a combinational loop.
"""
import random

def circuit(name, seed, n_in, n_latch, n_gate, n_out):
    rnd = random.Random(seed)
    inputs = [f"i{k}" for k in range(n_in)]
    regs = [f"r{k}" for k in range(n_latch)]
    gates = []
    lines = [f"# random circuit, seed {seed}", f".model {name}",
             ".inputs " + " ".join(inputs)]
    body = []
    for g in range(n_gate):
        pool = inputs + regs + gates
        fanin = rnd.sample(pool, min(len(pool), rnd.randint(1, 3)))
        out = f"g{g}"
        rows = set()
        for _ in range(rnd.randint(1, 3)):
            rows.add("".join(rnd.choice("01-") for _ in fanin))
        value = rnd.choice("1110")
        body.append(".names " + " ".join(fanin) + " " + out)
        body += [f"{r} {value}" for r in sorted(rows)]
        gates.append(out)
    outs = rnd.sample(gates, n_out)
    lines.append(".outputs " + " ".join(outs))
    # A register's next value is a gate of its own that is no output.
    nexts = rnd.sample([g for g in gates if g not in outs], n_latch)
    for nxt, r in zip(nexts, regs):
        lines.append(f".latch {nxt} {r} {rnd.choice('01')}")
    lines += body
    lines.append(".end")
    with open(f"{name}.blif", "w") as f:
        f.write("\n".join(lines) + "\n")

circuit("rand1", 1, 2, 2, 6, 2)
circuit("rand2", 2, 3, 3, 8, 2)
circuit("rand3", 3, 3, 2, 10, 3)
circuit("rand4", 4, 4, 4, 12, 3)
