"""Start-up of `turnavi-cli script` on an empty file against lua5.4 on an empty file and
an empty C program, and `turnavi-cli --version` (the program without the engine).

Every program runs RUNS times, interleaved with the others, so that a burst of other
work on the machine hits all alike; per program the best wall time, the best CPU time
(user + system, from wait4) and the page faults of a run (minor + major, the fewest
seen) are printed, and the gap between ours and lua5.4.

  startup.py CLI LUA RUNS
"""
import os
import subprocess
import sys
import tempfile
import time


def main():
    cli, lua, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with tempfile.TemporaryDirectory() as tmp:
        empty_vbs = os.path.join(tmp, "empty.vbs")
        empty_lua = os.path.join(tmp, "empty.lua")
        for path in (empty_vbs, empty_lua):
            open(path, "w").close()
        empty_c = os.path.join(tmp, "empty")
        programs = {}
        try:
            subprocess.run(["cc", "-O2", "-x", "c", "-", "-o", empty_c], input=b"int main(void){return 0;}\n",
                           check=True, capture_output=True)
            programs["empty C program"] = [empty_c]
        except (OSError, subprocess.CalledProcessError):
            pass
        programs["lua5.4 (empty file)"] = [lua, empty_lua]
        programs["turnavi-cli script (empty file)"] = [cli, "script", empty_vbs]
        programs["turnavi-cli --version"] = [cli, "--version"]
        best = {name: [1e9, 1e9, 1 << 30] for name in programs}
        null = os.open(os.devnull, os.O_RDWR)
        for _ in range(runs):
            for name, argv in programs.items():
                start = time.perf_counter()
                pid = os.posix_spawn(argv[0], argv, os.environ,
                                     file_actions=[(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1)])
                _, status, usage = os.wait4(pid, 0)
                wall = time.perf_counter() - start
                if os.waitstatus_to_exitcode(status) != 0:
                    sys.exit("%s failed" % " ".join(argv))
                b = best[name]
                best[name] = [min(b[0], wall), min(b[1], usage.ru_utime + usage.ru_stime),
                              min(b[2], usage.ru_minflt + usage.ru_majflt)]
    for name, (wall, cpu, faults) in best.items():
        print("%-32s %7.2f ms wall %7.2f ms cpu %5d page faults" % (name, wall * 1000, cpu * 1000, faults))
    ours = best["turnavi-cli script (empty file)"]
    theirs = best["lua5.4 (empty file)"]
    print("ours minus lua5.4: %.2f ms wall, %.2f ms cpu (target: at most 5 ms)" %
          ((ours[0] - theirs[0]) * 1000, (ours[1] - theirs[1]) * 1000))


if __name__ == "__main__":
    main()
