"""Runs the script workloads through our engine, Debian's CPython and Debian's Lua 5.4
and prints, per workload, two figures for each interpreter and their ratios:

  cpu   user + system CPU seconds of the process (from wait4's rusage, microsecond
        resolution), minus the same for an empty program: start-up left out
  wall  whole-process elapsed time minus the elapsed time of an empty program

Every run is repeated and the best one counts, so other work on the machine disturbs
the figures less. Ratios are our time divided by theirs: at most 1.0 means we took no
longer. All three must print the same result line.

  compare.py CLI PYTHON LUA WORKLOAD_DIR RUNS [workload...]
"""
import os
import subprocess
import sys
import tempfile
import time


def run_once(argv):
    """(wall seconds, cpu seconds, stdout) of one run; raises on failure."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        text = out.read().decode(errors="replace")
        if proc.returncode != 0:
            raise RuntimeError(f"{argv[0]} exited {proc.returncode}: {err.read().decode(errors='replace')[:200]}")
        return wall, usage.ru_utime + usage.ru_stime, text


def best(argv, runs):
    walls, cpus, text = [], [], ""
    for _ in range(runs):
        w, c, text = run_once(argv)
        walls.append(w)
        cpus.append(c)
    return min(walls), min(cpus), text


def main():
    cli, python, lua, wdir, runs = sys.argv[1:6]
    runs = int(runs)
    workloads = sys.argv[6:] or ["arith", "strings", "calls", "dict", "sort", "scan"]
    interpreters = {
        "ours": lambda name: [cli, "script", name + ".vbs"],
        "python": lambda name: [python, name + ".py"],
        "lua": lambda name: [lua, name + ".lua"],
    }
    status = 0
    with tempfile.TemporaryDirectory() as tmp:
        empty = os.path.join(tmp, "empty")
        for ext in ("vbs", "py", "lua"):
            open(empty + "." + ext, "w").close()
        base = {k: best(f(empty), max(runs, 10))[:2] for k, f in interpreters.items()}
    print("start-up (empty program, best of %d): " % max(runs, 10) +
          ", ".join("%s %.1f ms wall %.1f ms cpu" % (k, w * 1000, c * 1000) for k, (w, c) in base.items()))
    gap = (base["ours"][0] - base["lua"][0]) * 1000
    print("start-up, ours minus lua5.4: %.1f ms (target: at most 10 ms)" % gap)
    print()
    head = "%-8s %8s %8s %8s  %8s %8s  %8s %8s  %8s %8s  %s"
    print(head % ("", "ours", "python", "lua", "ours/py", "ours/lua", "ours", "python", "ours/py", "ours/lua", ""))
    print(head % ("workload", "cpu s", "cpu s", "cpu s", "cpu", "cpu", "wall s", "wall s", "wall", "wall", "check"))
    for w in workloads:
        res = {}
        try:
            for k, f in interpreters.items():
                wall, cpu, text = best(f(os.path.join(wdir, w)), runs)
                res[k] = (max(wall - base[k][0], 1e-3), max(cpu - base[k][1], 1e-3), text)
        except RuntimeError as e:
            print("%-8s FAIL %s" % (w, e))
            status = 1
            continue
        check = "same"
        if not (res["ours"][2] == res["python"][2] == res["lua"][2]):
            check = "DIFFERENT: " + " | ".join(repr(r[2][:60]) for r in res.values())
            status = 1
        o, p, l = res["ours"], res["python"], res["lua"]
        print("%-8s %8.3f %8.3f %8.3f  %8.2f %8.2f  %8.3f %8.3f  %8.2f %8.2f  %s" %
              (w, o[1], p[1], l[1], o[1] / p[1], o[1] / l[1], o[0], p[0], o[0] / p[0], o[0] / l[0], check))
    print()
    print("Ratios are our time over theirs: 1.0 or less means we took no longer.")
    return status


if __name__ == "__main__":
    sys.exit(main())
