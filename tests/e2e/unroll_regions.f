c     Unroll regions of every shape the candidates must get right; the
c     end-to-end test calls each dispatcher for every case.
!Vexnor$ Vexnor_ENDTUNESIZE = 100
      subroutine daxpy(n, a, x, y)
      integer n
      real*8 a, x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name daxpy
!Vexnor$ varied (i) from 1 to 4
      do i = 1, n
        y(i) = a*x(i) + y(i)
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine inner(n, j, x, y)
      integer n, j
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name inner
!Vexnor$ varied (i) from 1 to 3
      do i = J + 1, N - 1
        y(i) = y(i) + x(i - 1)*x(i + 1)
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine skip(n, x, y)
      integer n
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name skip
!Vexnor$ varied (i) from 1 to 3
      do 30 i = 1, n
        if (x(i) .lt. 0.0d0) go to 20
        y(i) = sqrt(x(i)) + y(i)
        go to 30
   20   y(i) = y(i) - x(i)
   30 continue
!Vexnor$ install unroll (i) region end
      end

      subroutine stride(n, x, y)
      integer n
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name stride
!Vexnor$ varied (i) from 1 to 4
      do i = 2, n, 3
        y(i) = y(i)*x(i) - 1.5d0
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine temps(n, x, y, z)
      integer n
      real*8 x(n), y(n), z(n), t, t2, t3
!Vexnor$ install unroll (i) region start
!Vexnor$ name temps
!Vexnor$ varied (i) from 1 to 3
      do i = 1, n
        t = x(i)*x(i)
        t2 = t + y(i)
        t3 = t2*0.5d0 - t
        z(i) = t + t2 + t3
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine clip(n, x, y)
      integer n
      real*8 x(n), y(n)
!Vexnor$ install unroll (i) region start
!Vexnor$ name clip
!Vexnor$ varied (i) from 1 to 3
      do i = 1, n
        if (x(i) .gt. 0.5d0) then
          y(i) = x(i) - y(i)
        else
          y(i) = x(i) + y(i)
        endif
        if (y(i) .lt. 0.0d0) y(i) = -y(i)
      enddo
!Vexnor$ install unroll (i) region end
      end

      subroutine outer(n, x, y, b)
      integer n
      real*8 x(n), y(n), b(n,n)
!Vexnor$ install unroll (i, j) region start
!Vexnor$ name outer
!Vexnor$ varied (i) from 1 to 3
!Vexnor$ varied (j) from 1 to 2
      do i = 1, n
        do j = 1, n
          b(i,j) = b(i,j) + x(i)*y(j)
        enddo
      enddo
!Vexnor$ install unroll (i, j) region end
      end

      subroutine matmul(n, b, c, d)
      integer n
      real*8 b(n,n), c(n,n), d(n,n)
!Vexnor$ install unroll (i, j) region start
!Vexnor$ name matmul
!Vexnor$ varied (i) from 1 to 2
!Vexnor$ varied (j) from 1 to 4
      do i = 1, n
        do j = 1, n
          do k = 1, n
            d(i,j) = d(i,j) + b(i,k)*c(k,j)
          enddo
        enddo
      enddo
!Vexnor$ install unroll (i, j) region end
      end

c     LU factorization with partial pivoting in the style of LINPACK:
c     every step depends on the one before, and jumps inside the body.
      subroutine lufact(n, b, ipvt, info)
      integer n, ipvt(n), info
      real*8 b(n,n), t
      integer j, k, l, m, kp1, nm1
!Vexnor$ install unroll (k) region start
!Vexnor$ name lufact
!Vexnor$ varied (k) from 1 to 3
      info = 0
      nm1 = n - 1
      do 60 k = 1, nm1
        kp1 = k + 1
        l = k
        do 10 m = kp1, n
          if (dabs(b(m,k)) .gt. dabs(b(l,k))) l = m
   10   continue
        ipvt(k) = l
        if (b(l,k) .eq. 0.0d0) go to 40
        if (l .eq. k) go to 20
          t = b(l,k)
          b(l,k) = b(k,k)
          b(k,k) = t
   20   continue
        t = -1.0d0/b(k,k)
        do 25 m = kp1, n
          b(m,k) = t*b(m,k)
   25   continue
        do 30 j = kp1, n
          t = b(l,j)
          if (l .eq. k) go to 26
            b(l,j) = b(k,j)
            b(k,j) = t
   26     continue
          do 28 m = kp1, n
            b(m,j) = b(m,j) + t*b(m,k)
   28     continue
   30   continue
        go to 50
   40   continue
        info = k
   50   continue
   60 continue
      if (n .gt. 0) ipvt(n) = n
!Vexnor$ install unroll (k) region end
      end

c     Statements continued as card images continue them: marks other than
c     "&" in column 6, a comment line between the lines, a DO statement
c     whose limit stands on a continuation line.
      subroutine contin(n, a, x, y, z)
      integer n
      real*8 a, x(n), y(n), z(n), t
!Vexnor$ install unroll (i) region start
!Vexnor$ name contin
!Vexnor$ varied (i) from 1 to 3
      do i = 1,
     +       n
        t = a*x(i) + y(i)*x(i) + 0.25d0*x(i)*x(i) + 0.125d0*y(i)*y(i)*
     $      x(i)
c       the last term of t
     1      + 1.0d0
        z(i) = t*t + z(i) + x(i)*y(i)*0.5d0 + x(i)*x(i)*x(i)*0.75d0 +
     *         t
      enddo
!Vexnor$ install unroll (i) region end
      end
