#!/usr/bin/perl
# peer.pl: the straightforward way to do Korvane's job in a script, as the benchmark's peer.
#
#   perl peer.pl WORKSPACE OUTPUT_FOLDER
#
# First deletes the files in OUTPUT_FOLDER, the previous run's output.
# Reads the blocks of WORKSPACE/Replacement/ItemsToBeReplaced.txt and Replacement.txt, and for
# every file of WORKSPACE/Input looks for each block, in list order, as whole lines: the first
# occurrence is marked with the block's id (a later block overwrites earlier marks on the lines it
# covers; the id "0" clears them). A file with marked lines is written to OUTPUT_FOLDER with each
# block's new lines in place of its first marked line, the rest of its marked lines dropped, and
# every line ended by CR LF. Lines end at CR LF, CR or LF; the first NUL ends a file's text.
#
# The search is plain: each file's text is normalised to "\n"-framed lines and each block is
# found with index() on its "\n"-framed text, so one search costs a scan of the file up to the
# first hit.
use strict;
use warnings;

die "usage: peer.pl WORKSPACE OUTPUT_FOLDER\n" unless @ARGV == 2;
my ($workspace, $output) = @ARGV;

sub read_bytes {
    my ($path) = @_;
    open(my $in, '<:raw', $path) or die "cannot open $path: $!\n";
    local $/;
    my $bytes = <$in>;
    close($in);
    return defined $bytes ? $bytes : '';
}

# The text of a file as lines joined by "\n", with a "\n" before the first line and after the last.
sub framed_text {
    my ($bytes) = @_;
    my $nul = index($bytes, "\0");
    substr($bytes, $nul) = '' if $nul >= 0;
    $bytes =~ s/\r\n?/\n/g;
    return "\n" if $bytes eq '';
    $bytes .= "\n" unless substr($bytes, -1) eq "\n";
    return "\n" . $bytes;
}

sub split_lines {
    my ($text) = @_;
    return () if $text eq "\n";
    my @lines = split(/\n/, substr($text, 1), -1);
    pop @lines;
    return @lines;
}

# The blocks of a block list file: [id, [lines]] in file order. A line holding "UPDATE_BEGIN" opens
# a block whose id is the last "_"-separated word of that line; the line holding
# "UPDATE_END_<id>" closes it.
sub read_blocks {
    my ($path) = @_;
    my @blocks;
    my $open;
    for my $line (split_lines(framed_text(read_bytes($path)))) {
        if (!defined $open) {
            next if index($line, 'UPDATE_BEGIN') < 0;
            my @words = grep { length } split(/_+/, $line);
            $open = [$words[-1], []];
            push @blocks, $open;
        } elsif (index($line, "UPDATE_END_$open->[0]") >= 0) {
            undef $open;
        } else {
            push @{$open->[1]}, $line;
        }
    }
    return @blocks;
}

# An id's lines are all the lines of every block with that id; each id is searched once, at its
# first block.
my (%find_lines, @order);
for my $block (read_blocks("$workspace/Replacement/ItemsToBeReplaced.txt")) {
    my ($id, $lines) = @$block;
    push @order, $id unless exists $find_lines{$id};
    push @{$find_lines{$id}}, @$lines;
}
my @searches = map { [$_, "\n" . join('', map { "$_\n" } @{$find_lines{$_}}), scalar @{$find_lines{$_}}] } @order;

my %new_text;
for my $block (read_blocks("$workspace/Replacement/Replacement.txt")) {
    my ($id, $lines) = @$block;
    $new_text{$id} .= join('', map { "$_\r\n" } @$lines);
}

# The previous run's files go first, as every program measured deletes its own previous output.
opendir(my $previous_dir, $output) or die "cannot list $output: $!\n";
for my $entry (readdir($previous_dir)) {
    unlink("$output/$entry") if -f "$output/$entry";
}
closedir($previous_dir);

opendir(my $dir, "$workspace/Input") or die "cannot list $workspace/Input: $!\n";
my @names = sort grep { -f "$workspace/Input/$_" } readdir($dir);
closedir($dir);

my ($files_updated, $blocks_found) = (0, 0);
for my $name (@names) {
    my $text = framed_text(read_bytes("$workspace/Input/$name"));

    # Find every block: its byte position, then (in position order, counting "\n" once over the
    # text) its first line.
    my @hits;
    for my $search (@searches) {
        my ($id, $needle, $count) = @$search;
        my $at = $count == 0 ? -2 : index($text, $needle);
        next if $at == -1;
        ++$blocks_found;
        push @hits, [$id, $at, $count, length($needle)] if $count > 0;
    }
    next unless @hits;
    my ($counted_to, $line) = (0, 0);
    for my $hit (sort { $a->[1] <=> $b->[1] } @hits) {
        $line += substr($text, $counted_to, $hit->[1] - $counted_to) =~ tr/\n//;
        $counted_to = $hit->[1];
        push @$hit, $line;
    }

    # Mark in list order; only marked lines are held. Each hit also tells where its first line and
    # the line after it start in the text.
    my (%mark, %start_of);
    for my $hit (@hits) {
        my ($id, $at, $count, $length, $first) = @$hit;
        $start_of{$first} = $at + 1;
        $start_of{$first + $count} = $at + $length;
        for my $l ($first .. $first + $count - 1) {
            if ($id eq '0') { delete $mark{$l} } else { $mark{$l} = $id }
        }
    }
    next unless %mark;

    my $out_path = "$output/$name";
    open(my $out, '>:raw', $out_path) or die "cannot create $out_path: $!\n";
    my (%emitted, $copied_to);
    $copied_to = 1;  # the text position up to which unmarked lines are written
    my $previous;
    for my $l (sort { $a <=> $b } keys %mark) {
        if (!defined $previous || $l != $previous + 1) {
            my $chunk = substr($text, $copied_to, $start_of{$l} - $copied_to);
            $chunk =~ s/\n/\r\n/g;
            print $out $chunk;
        }
        my $id = $mark{$l};
        print $out $new_text{$id} // '' unless $emitted{$id}++;
        $copied_to = $start_of{$l + 1} if exists $start_of{$l + 1};
        $previous = $l;
    }
    my $rest = substr($text, $copied_to);
    $rest =~ s/\n/\r\n/g;
    print $out $rest;
    close($out) or die "cannot write $out_path: $!\n";
    ++$files_updated;
}
printf "%d of %d files were updated\n%d of %d texts were found and replaced\n",
    $files_updated, scalar @names, $blocks_found, scalar(@names) * scalar(@searches);
